// Results that must not depend on the instructions the processor offers: every
// floating-point operation rounds as written. These tests also run built with fused
// multiply-add allowed (fused_multiply_add_tests), where a contracted a*b+c would show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestData.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ResultsReport.h"
#include "scoring/ScoreComputation.h"

namespace {

// The results to the last bit, with every operation rounded as written. A compiler free to
// fuse multiplications and additions (-mfma without -ffp-contract=off) changes the last
// bits of each of these percentile ranks.
TEST(ComputeIndexResult, EveryOperationRoundsAsWrittenEvenWhereFusedMultiplyAddExists) {
    const struct {
        double score;
        std::size_t index;
        IndexResult expected;
    } cases[] = {
        {52,
         0,
         {52, 0x1.70f601797cc3ap+5, 0x1.cf09fe86833c6p+5, 0x1.1976e56326ebp-4, 0x1.0cdc8e72eda4p-6,
          0x1.fe7445ea8cecp-3}},
        {77,
         0,
         {77, 0x1.1c7b00bcbe61dp+6, 0x1.4b84ff43419e3p+6, 0x1.909eb613349c7p+2,
          0x1.5acebd415c33ep+1, 0x1.95f6f2ccfc5aep+3}},
        {74.5,
         4,
         {74.5, 0x1.195e831970cdap+6, 0x1.3aa17ce68f326p+6, 0x1.1d380932b4f2cp+2,
          0x1.3356119a0c9dap+1, 0x1.ef52a6b23cdb9p+2}},
        {86.5,
         4,
         {86.5, 0x1.495e831970cdap+6, 0x1.6aa17ce68f326p+6, 0x1.267f06d777b37p+4,
          0x1.7e9904f0d09b2p+3, 0x1.aab8ebb31a71bp+4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        const IndexResult r =
            computeIndexResult(c.score, tolvaneProfile().indexes[c.index].reliability,
                               tolvaneProfile())
                .result;
        EXPECT_EQ(r.lowerLimit, c.expected.lowerLimit);
        EXPECT_EQ(r.upperLimit, c.expected.upperLimit);
        EXPECT_EQ(r.percentileRank, c.expected.percentileRank);
        EXPECT_EQ(r.lowerLimitPr, c.expected.lowerLimitPr);
        EXPECT_EQ(r.upperLimitPr, c.expected.upperLimitPr);
    }
}

// The whole report, formatting included, to the character.
TEST(ResultsReport, WorkedExampleIsTheGoldenReportToTheCharacter) {
    for (const ScaleProfile* profile : {&tolvaneProfile(), &merrowinProfile()}) {
        SCOPED_TRACE(profile->entriesFileName);
        const ResultArray results = computeIndexResults({100, 85, 115, 70, 130}, *profile).results;
        const std::string text =
            reportText(resultsReportLines({*profile, results, "User's Notes:", {}, false, '.'}));
        const std::string golden = profile == &tolvaneProfile() ? "tolvane_worked_example.txt"
                                                                : "merrowin_worked_example.txt";
        EXPECT_EQ(text, readFixture(golden));
    }
}

}  // namespace
