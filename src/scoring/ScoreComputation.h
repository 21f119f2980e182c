#pragma once
// One press of Compute without the window: the five score fields validated in order,
// then each score's 95% confidence limits (from the standard error of measurement) and
// the percentile ranks of the score and of both limits.

#include <array>
#include <optional>
#include <string>
#include <variant>

#include "scale_profile/ScaleProfile.h"

class Prompts;

struct IndexResult {
    double Score = 0;
    double LowerLimit = 0;
    double UpperLimit = 0;
    double PercentileRank = 0;
    double LowerLimitPR = 0;
    double UpperLimitPR = 0;
};

using ScoreArray = std::array<double, ScoreFieldCount>;
using ResultArray = std::array<IndexResult, ScoreFieldCount>;

// The field (0-based) whose text was rejected; its message has been shown already.
struct RejectedField {
    int Index = 0;
};

// Parses and range-checks fields 1 to 5 in order and stops at the first failure, so at
// most one message is shown.
std::variant<ScoreArray, RejectedField> ValidateScoreFields(
    const std::array<std::string, ScoreFieldCount>& texts,
    const std::array<std::string, ScoreFieldCount>& captions, const ScaleProfile& profile,
    Prompts& prompts, char decimalSeparator);

// The limits and ranks of one score. Each formula runs in extended precision and is
// rounded to double when stored; a score equal to the mean ranks 50 without integration.
IndexResult ComputeIndexResult(double score, double reliability, const ScaleProfile& profile,
                               Prompts& prompts);

ResultArray ComputeIndexResults(const ScoreArray& scores, const ScaleProfile& profile,
                                Prompts& prompts);
