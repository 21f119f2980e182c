#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ResultsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "InventedProfiles.h"
#include "TestData.h"
#include "scoring/Utf8Characters.h"

namespace {

ResultArray workedExample(const ScaleProfile& profile) {
    return computeIndexResults({100, 85, 115, 70, 130}, profile).results;
}

std::vector<std::string> reportLines(const ScaleProfile& profile, std::string notes,
                                     bool viewerHoldsLines, char separator = '.',
                                     std::vector<std::string> shownNotesLines = {}) {
    const ResultArray results = workedExample(profile);
    return resultsReportLines({profile, results, "User's Notes:", std::move(notes),
                               viewerHoldsLines, separator, std::move(shownNotesLines)});
}

// The worked example's whole report is compared with the golden files in
// RoundingAsWrittenTest, which also runs with fused multiply-add allowed.

// Each index's row is found by its label, so a column that moved fails here rather than
// dropping the row from the check.
TEST(ResultsReport, RowsKeepTheirColumns) {
    for (const ScaleProfile* profile : {&tolvaneProfile(), &merrowinProfile()}) {
        const std::vector<std::string> report = reportLines(*profile, {}, false);
        for (const BatteryIndex& index : profile->indexes) {
            const std::string label = reportRowLabel(index.fieldLabel);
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
    const auto first = reportLines(tolvaneProfile(), {}, false);
    const auto later = reportLines(tolvaneProfile(), {}, true);
    ASSERT_EQ(later.size(), first.size() + 1);
    EXPECT_EQ(later[0], std::string(101, '-'));
    EXPECT_EQ(std::vector<std::string>(later.begin() + 1, later.end()), first);
    EXPECT_EQ(first[0], "");
    EXPECT_EQ(first[1], tolvaneProfile().programTitle);
    EXPECT_EQ(first[2], "");
    EXPECT_EQ(first[3], " THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
}

TEST(ResultsReport, NotesBlockStandsInOneColumnUnderItsHeading) {
    const std::string indent(15, ' ');
    const struct {
        const char* name;
        std::string notes;
        std::vector<std::string> block;
    } cases[] = {
        {"one line", "abc", {" User's Notes: abc", " "}},
        {"three lines", "a\nb\nc", {" User's Notes: a", indent + "b", indent + "c", " "}},
        {"empty line among them", "a\n\nc", {" User's Notes: a", indent, indent + "c", " "}},
        {"empty first line", "\n", {" User's Notes: ", " "}},
        {"a line break at the end adds no line", "a\nb\n", {" User's Notes: a", indent + "b", " "}},
        {"a line longer than the report's width wraps within it",
         std::string(40, 'v') + " " + std::string(50, 'w') + " " + std::string(90, 'x'),
         {" User's Notes: " + std::string(40, 'v') + " ", indent + std::string(50, 'w') + " ",
          indent + std::string(86, 'x'), indent + std::string(4, 'x'), " "}},
    };
    const std::size_t withoutNotes = reportLines(tolvaneProfile(), {}, false).size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = reportLines(tolvaneProfile(), c.notes, false);
        ASSERT_EQ(lines.size(), withoutNotes + c.block.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3,
                                           lines.begin() + 3 + static_cast<long>(c.block.size())),
                  c.block);
        EXPECT_EQ(lines[3 + c.block.size()],
                  " THIS PROGRAM IMPLEMENTS METHODS DESCRIBED IN THE FOLLOWING PAPER:");
    }
}

// The report prints the notes as the worksheet's box shows them where the box's lines are
// the notes' own text and fit the report's width; otherwise by the characters' rule.
TEST(ResultsReport, NotesAsTheBoxShowsThemWhereTheyFit) {
    const std::string indent(15, ' ');
    const std::string notes = "a shorter line\nthen " + std::string(90, 'z');
    const std::vector<std::string> byRule = {" User's Notes: a shorter line", indent + "then ",
                                             indent + std::string(86, 'z'),
                                             indent + std::string(4, 'z'), " "};
    const struct {
        const char* name;
        std::vector<std::string> shown;
        std::vector<std::string> block;
    } cases[] = {
        {"no box", {}, byRule},
        {"the box's own lines",
         {"a shorter ", "line", "then " + std::string(80, 'z'), std::string(10, 'z')},
         {" User's Notes: a shorter ", indent + "line", indent + "then " + std::string(80, 'z'),
          indent + std::string(10, 'z'), " "}},
        {"a line of the box wider than the report",
         {"a shorter line", "then " + std::string(90, 'z')},
         byRule},
        {"lines of another text", {"a shorter line", "then"}, byRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = reportLines(tolvaneProfile(), notes, false, '.', c.shown);
        ASSERT_GE(lines.size(), 3 + c.block.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 3,
                                           lines.begin() + 3 + static_cast<long>(c.block.size())),
                  c.block);
    }
}

TEST(ResultsReport, HalfScoreShowsRoundedAndCommaLocaleUsesComma) {
    const IndexResult half = computeIndexResult(100.5, 0.96, tolvaneProfile()).result;
    const std::string row =
        reportRow(reportRowLabel(tolvaneProfile().indexes[0].fieldLabel), half, ',');
    EXPECT_EQ(row.substr(33, 6), "   101");
    EXPECT_EQ(row.substr(61, 13), "        51,33");
    EXPECT_EQ(row.find('.'), std::string::npos);
}

// The table has a row for each of the profile's indexes, in its order, and a blank line
// before each row the profile sets apart, wherever it stands.
TEST(ResultsReport, ARowForEachIndexAndABlankLineWhereTheProfileSetsOne) {
    for (const ScaleProfile* profile :
         {&inventedProfile(1), &inventedProfile(6), &inventedProfile(8), &tolvaneProfile()}) {
        SCOPED_TRACE(profile->programTitle);
        const ResultArray results(profile->indexes.size(),
                                  computeIndexResult(100, 0.9, *profile).result);
        const std::vector<std::string> lines =
            resultsReportLines({*profile, results, "User's Notes:", {}, false, '.'});
        // From the blank line under the column header to the closing rule.
        const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("  Index ");
        });
        ASSERT_NE(header, lines.end());
        std::string shape;  // "r" a row, "b" a blank line
        std::size_t row = 0;
        for (auto line = header + 3; line != lines.end() && !line->starts_with(" ___"); ++line) {
            if (line->empty()) {
                shape += 'b';
                continue;
            }
            ASSERT_LT(row, profile->indexes.size()) << *line;
            EXPECT_TRUE(
                line->starts_with("  " + reportRowLabel(profile->indexes[row].fieldLabel) + ": "))
                << *line;
            shape += 'r';
            ++row;
        }
        std::string expected;
        for (const BatteryIndex& index : profile->indexes) {
            expected += index.setApartInReport ? "br" : "r";
        }
        EXPECT_EQ(shape, expected);
    }
}

// A name of letters that take two bytes each is padded by its characters: the colon and
// the numbers stand in the same columns as under an ASCII name.
TEST(ResultsReport, ARowLabelIsPaddedByCharacters) {
    const std::string label = reportRowLabel("\u00cdndice de Comprensi\u00f3n Verbal score:");
    EXPECT_EQ(utf8CharacterCount(label), ReportLabelWidth);
    EXPECT_EQ(label, "\u00cdndice de Comprensi\u00f3n Verbal ");  // 28 characters, 30 bytes
    const IndexResult result = computeIndexResult(100, 0.96, tolvaneProfile()).result;
    const std::string row = reportRow(label, result, '.');
    EXPECT_EQ(utf8CharacterCount(row), 99U);
    EXPECT_EQ(row.substr(row.size() - 68),
              reportRow(reportRowLabel("VCI"), result, '.').substr(31));
}

// A label without " score" is the row's name whole, but for the colon it ends in: the row
// has its own.
TEST(ResultsReport, ARowLabelLeavesOutTheFieldLabelsColon) {
    for (const std::string fieldLabel : {"General Ability composite:", "General Ability composite",
                                         "General Ability composite score:"}) {
        SCOPED_TRACE(fieldLabel);
        EXPECT_EQ(indexName(fieldLabel), "General Ability composite");
    }
}

}  // namespace
