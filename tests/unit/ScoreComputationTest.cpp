/*
 * Checks both halves of the scoring path against the two programs' profiles: turning field texts
 * into scores, and turning scores into limits and percentile ranks. Validation returns a variant,
 * either the parsed scores or the first faulty field with its message, so the tests establish
 * which one is held before reading it. Computation returns results together with a list of
 * notices, and a notice does not stop the numbers from being produced. Tests needing other
 * settings change a copy of a profile and leave the shared one as it is.
 */
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ScoreComputation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Texts = std::vector<std::string>;

TEST(ComputeIndexResults, WorkedExampleToFourDecimals) {
    // One row for each index, in profile order. The second: reliability 0.93 gives 15 * sqrt(1 -
    // 0.93) = 3.9686, times 1.95996 is 7.7784, so the limits are 85 - 7.7784 = 77.2216 and 85 +
    // 7.7784 = 92.7784. The score lies one deviation below the mean, hence rank 15.8655.
    const struct {
        double score, sem, lower, upper, pr, lowerPr, upperPr;
    } expected[] = {
        {100, 3.0000, 94.1201, 105.8799, 50.0000, 34.7532, 65.2468},
        {85, 3.9686, 77.2216, 92.7784, 15.8655, 6.4437, 31.5101},
        {115, 3.6742, 107.7986, 122.2014, 84.1345, 69.8437, 93.0575},
        {70, 5.1962, 59.8157, 80.1843, 2.2750, 0.3693, 9.3242},
        {130, 2.1213, 125.8423, 134.1577, 97.7250, 95.7539, 98.8612},
    };
    // One table serves both profiles because they share mean, deviation, z value and
    // reliabilities; their differing score ranges must not alter the results.
    for (const ScaleProfile* profile : {&tolvaneProfile(), &merrowinProfile()}) {
        const ComputedResults computed = computeIndexResults({100, 85, 115, 70, 130}, *profile);
        EXPECT_TRUE(computed.notices.empty());
        const ResultArray& results = computed.results;
        ASSERT_EQ(results.size(), 5U);
        for (std::size_t i = 0; i < results.size(); ++i) {
            SCOPED_TRACE(profile->entriesFileName + " index " + std::to_string(i + 1));
            const auto& e = expected[i];
            const IndexResult& r = results[i];
            EXPECT_EQ(r.score, e.score);
            // The standard error is recovered from the interval's width: (105.8799 - 94.1201) / (2
            // * 1.95996) = 3.0000 for the first index. The tolerance of 5e-5 is half a unit in the
            // fourth decimal.
            EXPECT_NEAR((r.upperLimit - r.lowerLimit) / (2 * profile->zValue), e.sem, 5e-5);
            EXPECT_NEAR(r.lowerLimit, e.lower, 5e-5);
            EXPECT_NEAR(r.upperLimit, e.upper, 5e-5);
            EXPECT_NEAR(r.percentileRank, e.pr, 5e-5);
            EXPECT_NEAR(r.lowerLimitPr, e.lowerPr, 5e-5);
            EXPECT_NEAR(r.upperLimitPr, e.upperPr, 5e-5);
        }
    }
}

// The score as given, decimals included, and one at the mean exactly at the 50th rank.
TEST(ComputeIndexResult, RanksTheScoreAsGivenWithoutWarning) {
    // With 100.5, rounding the score before ranking it would give about 50 or 52.66 instead of
    // 51.33, far outside the tolerance.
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
        const ComputedIndex computed = computeIndexResult(row.score, 0.96, tolvaneProfile());
        EXPECT_EQ(computed.result.score, row.score);
        EXPECT_NEAR(computed.result.percentileRank, row.rank, row.tolerance);
        EXPECT_TRUE(computed.notices.empty());
    }
    EXPECT_NEAR(computeIndexResult(100, 0.96, tolvaneProfile()).result.lowerLimitPr, 34.7532, 5e-5);
}

TEST(ValidateScoreFields, StopsAtTheFirstBadFieldWithOneMessage) {
    const ScaleProfile& t = tolvaneProfile();
    // Rejected fields count from 0. In the fourth case 53.9 passes in the first three fields and
    // fails only in the fourth, whose lower bound is 54; the last case shows that 54 itself is
    // accepted. The message endings include the range sentence's trailing blanks, two for field 4
    // and one for field 5.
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
        const auto outcome = validateScoreFields(c.texts, t, '.');
        if (c.rejected < 0) {
            // The assertion ends the test on the wrong alternative, before std::get could throw.
            ASSERT_TRUE(std::holds_alternative<ScoreArray>(outcome));
            EXPECT_EQ(std::get<ScoreArray>(outcome), (ScoreArray{100, 50, 150, 54, 45.5}));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<FieldFault>(outcome));
        const FieldFault& fault = std::get<FieldFault>(outcome);
        EXPECT_EQ(fault.field, c.rejected);
        EXPECT_TRUE(fault.message.ends_with(c.messageEnd)) << fault.message;
        EXPECT_NE(fault.message.find(t.indexes[static_cast<std::size_t>(c.rejected)].fieldLabel),
                  std::string::npos);
    }
}

// Scores that one program accepts and the other refuses, by field.
TEST(ValidateScoreFields, EachProgramChecksItsOwnRanges) {
    // Fields count from 0 here, while the trace prints them from 1. Values on either side of a
    // bound pin it: in field index 4 the second program takes 160 and refuses 161.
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
             {std::pair{&tolvaneProfile(), c.tolvane}, std::pair{&merrowinProfile(), c.merrowin}}) {
            // The other four fields hold 100, which both programs accept, so the outcome depends
            // only on the text under test.
            Texts texts = {"100", "100", "100", "100", "100"};
            texts[static_cast<std::size_t>(c.field)] = c.text;
            const auto outcome = validateScoreFields(texts, *profile, '.');
            EXPECT_EQ(std::holds_alternative<ScoreArray>(outcome), passes)
                << profile->entriesFileName;
        }
    }
}

// A profile's own count of fields: each is validated, in order, and a text left out is an
// empty field; the scores come back one for each field.
TEST(ValidateScoreFields, ChecksAsManyFieldsAsTheProfileHas) {
    ScaleProfile two = tolvaneProfile();
    two.indexes.resize(2);
    EXPECT_EQ(std::get<ScoreArray>(validateScoreFields({"100", "85"}, two, '.')),
              (ScoreArray{100, 85}));
    // One text for two fields: the fault names field 1, the second counting from 0, just as if its
    // text were empty.
    const auto missing = validateScoreFields({"100"}, two, '.');
    ASSERT_TRUE(std::holds_alternative<FieldFault>(missing));
    EXPECT_EQ(std::get<FieldFault>(missing).field, 1);
    EXPECT_EQ(std::get<FieldFault>(missing).message,
              "INPUT ERROR\n\n(  Perceptual Organization Index score:  )\n\n"
              "Data have not been entered in this field.");
}

// An integration that does not settle is told of in the result, once each time, in the
// order the indexes are computed; the results are still computed. With a reliability of
// 0.75 and a deviate of 2 the half-width is exactly 15, so a score of 115 puts the lower
// limit exactly on the mean, where the integration from 0 never settles.
TEST(ComputeIndexResults, IntegrationsThatDoNotSettleComeBackAsNotices) {
    ScaleProfile exact = tolvaneProfile();
    exact.zValue = 2;
    // Needed for the call on all five scores, which takes reliabilities from the profile; the
    // single-index call is passed its own.
    for (BatteryIndex& index : exact.indexes) {
        index.reliability = 0.75;
    }
    const ComputedIndex one = computeIndexResult(115, 0.75, exact);
    EXPECT_EQ(one.result.lowerLimit, 100);
    EXPECT_EQ(one.result.lowerLimitPr, 50);
    EXPECT_EQ(one.notices, std::vector<std::string>{"Too many steps"});

    // With a half-width of 15, three limits fall on the mean: 115 - 15 twice and 85 + 15 once. The
    // score of 100 is itself at the mean but adds no notice, so three are expected.
    const ComputedResults all = computeIndexResults({115, 100, 85, 115, 90}, exact);
    ASSERT_EQ(all.results.size(), 5U);
    EXPECT_EQ(all.results[3].lowerLimit, 100);
    EXPECT_EQ(all.results[2].upperLimit, 100);
    EXPECT_EQ(all.notices, std::vector<std::string>(3, "Too many steps"));
}

}  // namespace
