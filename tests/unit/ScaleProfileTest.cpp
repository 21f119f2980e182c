#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scoring/ResultsReport.h"

namespace {

// Asked for when a test runs: the profiles are made at their first use.
std::array<const ScaleProfile*, 2> profiles() {
    return {&tolvaneProfile(), &merrowinProfile()};
}

// The program's name, as its entries file is named: "TOLVANE" for "TOLVANE.txt".
std::string programName(const ScaleProfile& profile) {
    return profile.entriesFileName.substr(0, profile.entriesFileName.find('.'));
}

TEST(ScaleProfile, TitleAndDescriptionNameTheProgramAndItsBattery) {
    for (const ScaleProfile* p : profiles()) {
        SCOPED_TRACE(p->entriesFileName);
        EXPECT_EQ(p->entriesFileName, programName(*p) + ".txt");
        EXPECT_TRUE(p->programTitle.starts_with(programName(*p) + ".EXE: ")) << p->programTitle;
        EXPECT_TRUE(p->description.ends_with(' '));
        EXPECT_EQ(p->description.find('\n'), std::string::npos);  // one paragraph
        EXPECT_GT(p->description.size(), 550U);  // long enough that the description scrolls
        // The battery the title names is the one the description says the program is for.
        const std::string battery = p->programTitle.substr(
            p->programTitle.find("for the ") + 8,
            p->programTitle.find(" expressed") - p->programTitle.find("for the ") - 8);
        EXPECT_NE(p->description.find("This program is for use with the " + battery + "."),
                  std::string::npos);
    }
}

// Each range sentence states the bounds that the range check applies, and ends with the
// blank (or two) that stands before the rest of the message.
TEST(ScaleProfile, EachRangeSentenceStatesItsBounds) {
    for (const ScaleProfile* p : profiles()) {
        for (std::size_t i = 0; i < p->indexes.size(); ++i) {
            const ScoreRange& range = p->indexes[i].range;
            SCOPED_TRACE(p->entriesFileName + " field " + std::to_string(i + 1));
            EXPECT_LT(range.lower, range.upper);
            const std::string bounds =
                " is " + std::to_string(range.lower) + " to " + std::to_string(range.upper);
            const std::size_t at = range.rangeSentence.rfind(bounds);
            ASSERT_NE(at, std::string::npos) << range.rangeSentence;
            const std::string after = range.rangeSentence.substr(at + bounds.size());
            EXPECT_TRUE(after == " " || after == "  ") << range.rangeSentence;
            EXPECT_TRUE(range.rangeSentence.starts_with("The valid range for "));
        }
    }
}

// A field's label is the index's name and " score", with a colon but on the last row, which
// alone the report sets apart; the name fits the report's row label, which pads it.
TEST(ScaleProfile, EachFieldLabelIsAnIndexNameThatFitsTheReport) {
    for (const ScaleProfile* p : profiles()) {
        ASSERT_EQ(p->fieldCount(), 5);
        for (std::size_t i = 0; i < p->indexes.size(); ++i) {
            const std::string& label = p->indexes[i].fieldLabel;
            SCOPED_TRACE(label);
            const bool last = i + 1 == p->indexes.size();
            EXPECT_EQ(p->indexes[i].setApartInReport, last);
            const std::string ending = last ? " score" : " score:";
            ASSERT_TRUE(label.ends_with(ending));
            const std::string name = label.substr(0, label.size() - ending.size());
            EXPECT_LE(name.size(), ReportLabelWidth);
            const std::string reportLabel = reportRowLabel(label);
            EXPECT_EQ(reportLabel.size(), ReportLabelWidth);
            EXPECT_EQ(reportLabel, name + std::string(ReportLabelWidth - name.size(), ' '));
        }
        for (const std::string& line : p->citationLines) {
            ASSERT_GT(line.size(), 1U);
            EXPECT_EQ(line[0], ' ');
            EXPECT_NE(line[1], ' ');
        }
    }
}

// The values the batteries share, as published, stated by each profile: the record holds
// none of its own.
TEST(ScaleProfile, SharedValuesAreTheRecordsOwn) {
    const std::vector<double> reliabilities = {0.96, 0.93, 0.94, 0.88, 0.98};
    for (const ScaleProfile* p : profiles()) {
        SCOPED_TRACE(p->entriesFileName);
        EXPECT_EQ(p->mean, 100);
        EXPECT_EQ(p->standardDeviation, 15);
        EXPECT_EQ(p->zValue, 1.95996);
        std::vector<double> stated;
        for (const BatteryIndex& index : p->indexes) {
            stated.push_back(index.reliability);
        }
        EXPECT_EQ(stated, reliabilities);
    }
    const ScaleProfile unstated;
    EXPECT_TRUE(unstated.indexes.empty());
    EXPECT_TRUE(std::isnan(unstated.mean));
    EXPECT_TRUE(std::isnan(unstated.standardDeviation));
    EXPECT_TRUE(std::isnan(unstated.zValue));
    EXPECT_TRUE(std::isnan(BatteryIndex().reliability));
}

// Every difference between the programs is one of those listed; the rest is equal.
TEST(ScaleProfile, DifferOnlyWhereListed) {
    ScaleProfile t = tolvaneProfile();
    const ScaleProfile& m = merrowinProfile();
    t.programTitle = m.programTitle;
    t.entriesFileName = m.entriesFileName;
    t.description = m.description;
    t.indexes[1].fieldLabel = m.indexes[1].fieldLabel;
    t.indexes[1].shortName = m.indexes[1].shortName;
    for (std::size_t i = 0; i < t.indexes.size(); ++i) {
        t.indexes[i].range = m.indexes[i].range;
    }
    EXPECT_EQ(t.citationLines[2] + ".", m.citationLines[2]);
    t.citationLines[2] = m.citationLines[2];

    EXPECT_EQ(t.indexes, m.indexes);
    EXPECT_EQ(t.citationLines, m.citationLines);
    EXPECT_EQ(t.mean, m.mean);
    EXPECT_EQ(t.standardDeviation, m.standardDeviation);
    EXPECT_EQ(t.zValue, m.zValue);
    // The descriptions differ only in the battery and the companion named.
    std::string swapped = tolvaneProfile().description;
    for (auto [from, to] : {std::pair{"WAIS-III", "@"},
                            {"WISC-IV", "WAIS-III"},
                            {"@", "WISC-IV"},
                            {"MERROWIN.exe", "TOLVANE.exe"}}) {
        for (std::size_t at = swapped.find(from); at != std::string::npos;
             at = swapped.find(from, at + std::string(to).size())) {
            swapped.replace(at, std::string(from).size(), to);
        }
    }
    EXPECT_EQ(swapped, m.description);
}

}  // namespace
