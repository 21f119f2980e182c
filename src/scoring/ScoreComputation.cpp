/*
 * Turns the texts of a profile's score fields into scores, then into confidence limits and
 * percentile ranks. Control comes in two steps: validateScoreFields yields either a full set of
 * scores or the first fault, and computeIndexResults takes such a set. Both walk the profile's
 * indexes by position, so scores and indexes must keep the same order. Nothing is shown to the
 * user here; faults and notices travel back in the return values.
 */
#include "scoring/ScoreComputation.h"

#include <cmath>
#include <optional>
#include <utility>

#include "scoring/EntryChecking.h"
#include "scoring/NormalDistribution.h"

// The field number must lie within the profile's indexes, since it is used unchecked. Parsing
// comes first because a text that fails it has no value to range-check.
std::variant<double, FieldFault> checkScoreField(std::size_t field, const std::string& text,
                                                 const ScaleProfile& profile,
                                                 char decimalSeparator) {
    const std::string& caption = profile.indexes[field].fieldLabel;
    const ParsedField parsed = parseFieldValue(text, caption);
    if (parsed.inputErrorFlag) {
        return FieldFault{static_cast<int>(field), parsed.message};
    }
    if (std::optional<std::string> outside = checkScoreRange(
            caption, parsed.value, profile.indexes[field].range, decimalSeparator)) {
        return FieldFault{static_cast<int>(field), std::move(*outside)};
    }
    return parsed.value;
}

std::variant<ScoreArray, FieldFault> validateScoreFields(const std::vector<std::string>& texts,
                                                         const ScaleProfile& profile,
                                                         char decimalSeparator) {
    static const std::string empty;
    ScoreArray scores;
    scores.reserve(profile.indexes.size());
    for (std::size_t field = 0; field < profile.indexes.size(); ++field) {
        // The named empty string lets both branches yield a reference, so no text is copied.
        auto checked = checkScoreField(field, field < texts.size() ? texts[field] : empty, profile,
                                       decimalSeparator);
        if (auto* fault = std::get_if<FieldFault>(&checked)) {
            return std::move(*fault);
        }
        scores.push_back(std::get<double>(checked));
    }
    return scores;
}

ComputedIndex computeIndexResult(double score, double reliability, const ScaleProfile& profile) {
    using Extended = long double;
    const Extended mean = profile.mean;
    const Extended sd = profile.standardDeviation;
    ComputedIndex computed;
    // Works on z = (value - mean) / sd and adds its notice straight to the result, so notices
    // follow the order of the calls below.
    const auto percentileOf = [&](double value) {
        const auto z = static_cast<double>((static_cast<Extended>(value) - mean) / sd);
        const NormalProbability probability = normalCdf(z);
        if (!probability.settled) {
            computed.notices.push_back(TooManyStepsNotice);
        }
        return static_cast<double>(100.0L * probability.value);
    };

    IndexResult& r = computed.result;
    r.score = score;
    // With sd 15, reliability 0.91 and a z value of 1.96, sem is 15 * 0.3 = 4.5 and a score of 100
    // gets 91.18 to 108.82.
    const auto sem = static_cast<double>(sd * std::sqrt(1.0L - reliability));
    r.lowerLimit = static_cast<double>(score - static_cast<Extended>(profile.zValue) * sem);
    r.upperLimit = static_cast<double>(score + static_cast<Extended>(profile.zValue) * sem);
    // normalCdf(0) exhausts its refinements; the mean's rank is known exactly.
    r.percentileRank = score == profile.mean ? 50.0 : percentileOf(score);
    r.lowerLimitPr = percentileOf(r.lowerLimit);
    r.upperLimitPr = percentileOf(r.upperLimit);
    return computed;
}

// There may be no more scores than profile indexes.
ComputedResults computeIndexResults(const ScoreArray& scores, const ScaleProfile& profile) {
    ComputedResults computed;
    computed.results.reserve(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) {
        ComputedIndex index =
            computeIndexResult(scores[i], profile.indexes[i].reliability, profile);
        computed.results.push_back(index.result);
        computed.notices.insert(computed.notices.end(), index.notices.begin(), index.notices.end());
    }
    return computed;
}
