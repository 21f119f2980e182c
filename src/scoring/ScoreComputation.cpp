#include "scoring/ScoreComputation.h"

#include <cmath>
#include <optional>
#include <utility>

#include "scoring/EntryChecking.h"
#include "scoring/NormalDistribution.h"

std::variant<ScoreArray, FieldFault> ValidateScoreFields(const std::vector<std::string>& texts,
                                                         const ScaleProfile& profile,
                                                         char decimalSeparator) {
    static const std::string empty;
    ScoreArray scores;
    scores.reserve(profile.Indexes.size());
    for (std::size_t field = 0; field < profile.Indexes.size(); ++field) {
        const std::string& caption = profile.Indexes[field].FieldLabel;
        const std::string& text = field < texts.size() ? texts[field] : empty;
        const ParsedField parsed = ParseFieldValue(text, caption);
        if (parsed.InputErrorFlag) {
            return FieldFault{static_cast<int>(field), parsed.Message};
        }
        if (std::optional<std::string> outside = CheckScoreRange(
                caption, parsed.Value, profile.Indexes[field].Range, decimalSeparator)) {
            return FieldFault{static_cast<int>(field), std::move(*outside)};
        }
        scores.push_back(parsed.Value);
    }
    return scores;
}

ComputedIndex ComputeIndexResult(double score, double reliability, const ScaleProfile& profile) {
    using Extended = long double;
    const Extended mean = profile.Mean;
    const Extended sd = profile.StandardDeviation;
    ComputedIndex computed;
    const auto percentileOf = [&](double value) {
        const auto z = static_cast<double>((static_cast<Extended>(value) - mean) / sd);
        const NormalProbability probability = NormalCdf(z);
        if (!probability.Settled) {
            computed.Notices.push_back(TooManyStepsNotice);
        }
        return static_cast<double>(100.0L * probability.Value);
    };

    IndexResult& r = computed.Result;
    r.Score = score;
    const auto sem = static_cast<double>(sd * std::sqrt(1.0L - reliability));
    r.LowerLimit = static_cast<double>(score - static_cast<Extended>(profile.ZValue) * sem);
    r.UpperLimit = static_cast<double>(score + static_cast<Extended>(profile.ZValue) * sem);
    // NormalCdf(0) exhausts its refinements; the mean's rank is known exactly.
    r.PercentileRank = score == profile.Mean ? 50.0 : percentileOf(score);
    r.LowerLimitPR = percentileOf(r.LowerLimit);
    r.UpperLimitPR = percentileOf(r.UpperLimit);
    return computed;
}

ComputedResults ComputeIndexResults(const ScoreArray& scores, const ScaleProfile& profile) {
    ComputedResults computed;
    computed.Results.reserve(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) {
        ComputedIndex index =
            ComputeIndexResult(scores[i], profile.Indexes[i].Reliability, profile);
        computed.Results.push_back(index.Result);
        computed.Notices.insert(computed.Notices.end(), index.Notices.begin(), index.Notices.end());
    }
    return computed;
}
