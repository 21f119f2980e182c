#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ResultsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "FakePrompts.h"
#include "TestData.h"

namespace {

ResultArray WorkedExample(const ScaleProfile& profile) {
    FakePrompts prompts;
    return ComputeIndexResults({100, 85, 115, 70, 130}, profile, prompts);
}

std::vector<std::string> Report(const ScaleProfile& profile, std::vector<std::string> notes,
                                bool viewerHoldsLines, char separator = '.') {
    const ResultArray results = WorkedExample(profile);
    return ResultsReportLines(
        {profile, results, "User's Notes:", std::move(notes), viewerHoldsLines, separator});
}

// The worked example's whole report is compared with the golden files in
// RoundingAsWrittenTest, which also runs with fused multiply-add allowed.

// Each index's row is found by its label, so a column that moved fails here rather than
// dropping the row from the check.
TEST(ResultsReport, RowsKeepTheirColumns) {
    for (const ScaleProfile* profile : {&TolvaneProfile(), &MerrowinProfile()}) {
        const std::vector<std::string> report = Report(*profile, {}, false);
        for (const std::string& fieldLabel : profile->FieldLabels) {
            const std::string label = ReportRowLabel(fieldLabel);
            SCOPED_TRACE(label);
            const auto row = std::find_if(
                report.begin(), report.end(),
                [&](const std::string& line) { return line.starts_with("  " + label); });
            ASSERT_NE(row, report.end());
            EXPECT_EQ(row->size(), 99U) << *row;
            EXPECT_EQ(row->substr(31, 1), ":") << *row;
            EXPECT_EQ(row->substr(44, 1), "(") << *row;
            EXPECT_EQ(row->substr(50, 2), "to") << *row;
            EXPECT_EQ(row->substr(57, 1), ")") << *row;
            EXPECT_EQ(row->substr(79, 1), "(") << *row;
            EXPECT_EQ(row->substr(88, 2), "to") << *row;
            EXPECT_EQ(row->substr(98, 1), ")") << *row;
        }
    }
}

TEST(ResultsReport, SeparatorOnlyWhenTheViewerHoldsLines) {
    const auto first = Report(TolvaneProfile(), {}, false);
    const auto later = Report(TolvaneProfile(), {}, true);
    ASSERT_EQ(later.size(), first.size() + 1);
    EXPECT_EQ(later[0], std::string(101, '-'));
    EXPECT_EQ(std::vector<std::string>(later.begin() + 1, later.end()), first);
    EXPECT_EQ(first[0], "");
    EXPECT_EQ(first[1], TolvaneProfile().ProgramTitle);
    EXPECT_EQ(first[2], "");
    EXPECT_EQ(first[3], " THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
}

TEST(ResultsReport, NotesBlockStandsInOneColumnUnderItsHeading) {
    const std::string indent(15, ' ');
    const struct {
        const char* name;
        std::vector<std::string> notes;
        std::vector<std::string> block;
    } cases[] = {
        {"one line", {"abc"}, {" User's Notes: abc", " "}},
        {"three lines", {"a", "b", "c"}, {" User's Notes: a", indent + "b", indent + "c", " "}},
        {"empty line among them", {"a", "", "c"}, {" User's Notes: a", indent, indent + "c", " "}},
        {"empty first line", {""}, {" User's Notes: ", " "}},
    };
    const std::size_t withoutNotes = Report(TolvaneProfile(), {}, false).size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = Report(TolvaneProfile(), c.notes, false);
        ASSERT_EQ(lines.size(), withoutNotes + c.block.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3,
                                           lines.begin() + 3 + static_cast<long>(c.block.size())),
                  c.block);
        EXPECT_EQ(lines[3 + c.block.size()],
                  " THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
    }
}

TEST(ResultsReport, HalfScoreShowsRoundedAndCommaLocaleUsesComma) {
    FakePrompts prompts;
    const IndexResult half = ComputeIndexResult(100.5, 0.96, TolvaneProfile(), prompts);
    const std::string row = ReportRow(ReportRowLabel(TolvaneProfile().FieldLabels[0]), half, ',');
    EXPECT_EQ(row.substr(33, 6), "   101");
    EXPECT_EQ(row.substr(61, 13), "        51,33");
    EXPECT_EQ(row.find('.'), std::string::npos);
}

}  // namespace
