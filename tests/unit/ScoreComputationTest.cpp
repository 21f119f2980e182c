#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ScoreComputation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FakePrompts.h"

namespace {

using Texts = std::array<std::string, ScoreFieldCount>;

Texts CaptionsOf(const ScaleProfile& profile) {
    return profile.FieldLabels;
}

TEST(ComputeIndexResults, WorkedExampleToFourDecimals) {
    const struct {
        double score, sem, lower, upper, pr, lowerPr, upperPr;
    } expected[] = {
        {100, 3.0000, 94.1201, 105.8799, 50.0000, 34.7532, 65.2468},
        {85, 3.9686, 77.2216, 92.7784, 15.8655, 6.4437, 31.5101},
        {115, 3.6742, 107.7986, 122.2014, 84.1345, 69.8437, 93.0575},
        {70, 5.1962, 59.8157, 80.1843, 2.2750, 0.3693, 9.3242},
        {130, 2.1213, 125.8423, 134.1577, 97.7250, 95.7539, 98.8612},
    };
    for (const ScaleProfile* profile : {&TolvaneProfile(), &MerrowinProfile()}) {
        FakePrompts prompts;
        const ResultArray results = ComputeIndexResults({100, 85, 115, 70, 130}, *profile, prompts);
        EXPECT_TRUE(prompts.shown.empty());
        for (std::size_t i = 0; i < results.size(); ++i) {
            SCOPED_TRACE(profile->EntriesFileName + " index " + std::to_string(i + 1));
            const auto& e = expected[i];
            const IndexResult& r = results[i];
            EXPECT_EQ(r.Score, e.score);
            EXPECT_NEAR((r.UpperLimit - r.LowerLimit) / (2 * profile->ZValue), e.sem, 5e-5);
            EXPECT_NEAR(r.LowerLimit, e.lower, 5e-5);
            EXPECT_NEAR(r.UpperLimit, e.upper, 5e-5);
            EXPECT_NEAR(r.PercentileRank, e.pr, 5e-5);
            EXPECT_NEAR(r.LowerLimitPR, e.lowerPr, 5e-5);
            EXPECT_NEAR(r.UpperLimitPR, e.upperPr, 5e-5);
        }
    }
}

// The score as given, decimals included, and one at the mean exactly at the 50th rank.
TEST(ComputeIndexResult, RanksTheScoreAsGivenWithoutWarning) {
    const struct {
        const char* name;
        double score;
        double rank;       // percentile rank
        double tolerance;  // 0: exact
    } rows[] = {
        {"at the mean", 100, 50.0, 0},
        {"with decimals", 100.5, 100 * 0.5132956, 1e-4},  // the normal cdf of 1/30
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakePrompts prompts;
        const IndexResult r = ComputeIndexResult(row.score, 0.96, TolvaneProfile(), prompts);
        EXPECT_EQ(r.Score, row.score);
        EXPECT_NEAR(r.PercentileRank, row.rank, row.tolerance);
        EXPECT_TRUE(prompts.shown.empty());
    }
    FakePrompts prompts;
    EXPECT_NEAR(ComputeIndexResult(100, 0.96, TolvaneProfile(), prompts).LowerLimitPR, 34.7532,
                5e-5);
}

TEST(ValidateScoreFields, StopsAtTheFirstBadFieldWithOneMessage) {
    const ScaleProfile& t = TolvaneProfile();
    const struct {
        const char* name;
        Texts texts;
        int rejected;  // -1: all pass
        const char* messageEnd;
    } cases[] = {
        {"field 1 empty, field 2 out of range",
         {"", "200", "100", "100", "100"},
         0,
         "Data have not been entered in this field."},
        {"field 3 malformed, 4 and 5 empty",
         {"100", "100", "1x", "", ""},
         2,
         "Enter numeric data only."},
        {"field 4 below its own bound",
         {"53.9", "53.9", "53.9", "53.9", "100"},
         3,
         "is 54 to 150  "},
        {"field 5 above its bound", {"100", "100", "100", "100", "156"}, 4, "is 45 to 155 "},
        {"all valid with spaces and decimals", {" 100 ", "50", "150", "54", "45.5"}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePrompts prompts;
        const auto outcome = ValidateScoreFields(c.texts, CaptionsOf(t), t, prompts, '.');
        if (c.rejected < 0) {
            ASSERT_TRUE(std::holds_alternative<ScoreArray>(outcome));
            EXPECT_EQ(std::get<ScoreArray>(outcome), (ScoreArray{100, 50, 150, 54, 45.5}));
            EXPECT_TRUE(prompts.shown.empty());
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<RejectedField>(outcome));
        EXPECT_EQ(std::get<RejectedField>(outcome).Index, c.rejected);
        ASSERT_EQ(prompts.Warnings().size(), 1U);
        const std::string message = prompts.Warnings()[0];
        EXPECT_TRUE(message.ends_with(c.messageEnd)) << message;
        EXPECT_NE(message.find(t.FieldLabels[static_cast<std::size_t>(c.rejected)]),
                  std::string::npos);
    }
}

// Scores that one program accepts and the other refuses, by field.
TEST(ValidateScoreFields, EachProgramChecksItsOwnRanges) {
    const struct {
        const char* text;
        int field;
        bool tolvane;
        bool merrowin;
    } cases[] = {
        {"52", 3, false, true}, {"47", 0, false, true},  {"47", 1, false, true},
        {"40", 4, false, true}, {"158", 4, false, true}, {"46", 2, false, false},
        {"45", 0, false, true}, {"45", 2, false, false}, {"160", 4, false, true},
        {"54", 3, true, true},  {"150", 0, true, true},  {"161", 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("field ") + std::to_string(c.field + 1) + " = " + c.text);
        for (const auto& [profile, passes] :
             {std::pair{&TolvaneProfile(), c.tolvane}, std::pair{&MerrowinProfile(), c.merrowin}}) {
            Texts texts = {"100", "100", "100", "100", "100"};
            texts[static_cast<std::size_t>(c.field)] = c.text;
            FakePrompts prompts;
            const auto outcome =
                ValidateScoreFields(texts, CaptionsOf(*profile), *profile, prompts, '.');
            EXPECT_EQ(std::holds_alternative<ScoreArray>(outcome), passes)
                << profile->EntriesFileName;
        }
    }
}

}  // namespace
