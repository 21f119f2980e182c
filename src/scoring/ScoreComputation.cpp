#include "scoring/ScoreComputation.h"

#include <cmath>

#include "scoring/EntryChecking.h"
#include "scoring/NormalDistribution.h"

std::variant<ScoreArray, RejectedField> ValidateScoreFields(
    const std::array<std::string, ScoreFieldCount>& texts,
    const std::array<std::string, ScoreFieldCount>& captions, const ScaleProfile& profile,
    Prompts& prompts, char decimalSeparator) {
    ScoreArray scores{};
    for (int i = 0; i < ScoreFieldCount; ++i) {
        const auto field = static_cast<std::size_t>(i);
        const ParsedField parsed = ParseFieldValue(texts[field], captions[field], prompts);
        if (parsed.InputErrorFlag ||
            !CheckScoreRange(captions[field], parsed.Value, profile.FieldRanges[field], prompts,
                             decimalSeparator)) {
            return RejectedField{i};
        }
        scores[field] = parsed.Value;
    }
    return scores;
}

IndexResult ComputeIndexResult(double score, double reliability, const ScaleProfile& profile,
                               Prompts& prompts) {
    using Extended = long double;
    const Extended mean = profile.Mean;
    const Extended sd = profile.StandardDeviation;
    const auto percentileOf = [&](double value) {
        const auto z = static_cast<double>((static_cast<Extended>(value) - mean) / sd);
        return static_cast<double>(100.0L * NormalCdf(z, prompts));
    };

    IndexResult r;
    r.Score = score;
    const auto sem = static_cast<double>(sd * std::sqrt(1.0L - reliability));
    r.LowerLimit = static_cast<double>(score - static_cast<Extended>(profile.ZValue) * sem);
    r.UpperLimit = static_cast<double>(score + static_cast<Extended>(profile.ZValue) * sem);
    // NormalCdf(0) exhausts its refinements; the mean's rank is known exactly.
    r.PercentileRank = score == profile.Mean ? 50.0 : percentileOf(score);
    r.LowerLimitPR = percentileOf(r.LowerLimit);
    r.UpperLimitPR = percentileOf(r.UpperLimit);
    return r;
}

ResultArray ComputeIndexResults(const ScoreArray& scores, const ScaleProfile& profile,
                                Prompts& prompts) {
    ResultArray results;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        results[i] = ComputeIndexResult(scores[i], profile.Reliabilities[i], profile, prompts);
    }
    return results;
}
