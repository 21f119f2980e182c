#pragma once
// One press of Compute without the window: the profile's score fields validated in order,
// then each score's 95% confidence limits (from the standard error of measurement) and
// the percentile ranks of the score and of both limits.

#include <array>
#include <string>
#include <variant>
#include <vector>

#include "scale_profile/ScaleProfile.h"

struct IndexResult {
    double score = 0;
    double lowerLimit = 0;
    double upperLimit = 0;
    double percentileRank = 0;
    double lowerLimitPr = 0;
    double upperLimitPr = 0;
};

// What a file of cases puts after an index's short name to name each of its six values, in
// IndexResult's order ("VCI", "VCI_lower", ...).
inline const std::array<std::string, 6> IndexValueSuffixes = {"",    "_lower",    "_upper",
                                                              "_pr", "_lower_pr", "_upper_pr"};

// One for each of the profile's indexes, in the worksheet's order.
using ScoreArray = std::vector<double>;
using ResultArray = std::vector<IndexResult>;

// A field (0-based) whose text failed its check, and the message that says why, its line
// breaks as '\n'.
struct FieldFault {
    int field = 0;
    std::string message;
};

// Parses and range-checks the text of the profile's field `field` (0-based): its score, or
// its fault, quoted in its message by its label.
std::variant<double, FieldFault> checkScoreField(std::size_t field, const std::string& text,
                                                 const ScaleProfile& profile,
                                                 char decimalSeparator);

// Parses and range-checks the profile's fields in order, each quoted in its message by
// its label, and stops at the first failure, so at most one message comes back. A text
// missing from `texts` counts as an empty field.
std::variant<ScoreArray, FieldFault> validateScoreFields(const std::vector<std::string>& texts,
                                                         const ScaleProfile& profile,
                                                         char decimalSeparator);

// The limits and ranks of one score, and what the user is told of the integrations behind
// them that did not settle (TooManyStepsNotice, once for each). Each formula runs in
// extended precision and is rounded to double when stored; a score equal to the mean ranks
// 50 without integration.
struct ComputedIndex {
    IndexResult result;
    std::vector<std::string> notices;
};
ComputedIndex computeIndexResult(double score, double reliability, const ScaleProfile& profile);

// The results of every index, and the notices of all of them in the order they arose.
struct ComputedResults {
    ResultArray results;
    std::vector<std::string> notices;
};
ComputedResults computeIndexResults(const ScoreArray& scores, const ScaleProfile& profile);
