#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scoring/ResultsReport.h"

namespace {

// Asked for when a test runs: the profiles are made at their first use.
std::array<const ScaleProfile*, 2> Profiles() {
    return {&TolvaneProfile(), &MerrowinProfile()};
}

// The program's name, as its entries file is named: "TOLVANE" for "TOLVANE.txt".
std::string ProgramName(const ScaleProfile& profile) {
    return profile.EntriesFileName.substr(0, profile.EntriesFileName.find('.'));
}

TEST(ScaleProfile, TitleAndDescriptionNameTheProgramAndItsBattery) {
    for (const ScaleProfile* p : Profiles()) {
        SCOPED_TRACE(p->EntriesFileName);
        EXPECT_EQ(p->EntriesFileName, ProgramName(*p) + ".txt");
        EXPECT_TRUE(p->ProgramTitle.starts_with(ProgramName(*p) + ".EXE: ")) << p->ProgramTitle;
        EXPECT_TRUE(p->Description.ends_with(' '));
        EXPECT_EQ(p->Description.find('\n'), std::string::npos);  // one paragraph
        EXPECT_GT(p->Description.size(), 550U);  // long enough that the description scrolls
        // The battery the title names is the one the description says the program is for.
        const std::string battery = p->ProgramTitle.substr(
            p->ProgramTitle.find("for the ") + 8,
            p->ProgramTitle.find(" expressed") - p->ProgramTitle.find("for the ") - 8);
        EXPECT_NE(p->Description.find("This program is for use with the " + battery + "."),
                  std::string::npos);
    }
}

// Each range sentence states the bounds that the range check applies, and ends with the
// blank (or two) that stands before the rest of the message.
TEST(ScaleProfile, EachRangeSentenceStatesItsBounds) {
    for (const ScaleProfile* p : Profiles()) {
        for (std::size_t i = 0; i < p->Indexes.size(); ++i) {
            const ScoreRange& range = p->Indexes[i].Range;
            SCOPED_TRACE(p->EntriesFileName + " field " + std::to_string(i + 1));
            EXPECT_LT(range.Lower, range.Upper);
            const std::string bounds =
                " is " + std::to_string(range.Lower) + " to " + std::to_string(range.Upper);
            const std::size_t at = range.RangeSentence.rfind(bounds);
            ASSERT_NE(at, std::string::npos) << range.RangeSentence;
            const std::string after = range.RangeSentence.substr(at + bounds.size());
            EXPECT_TRUE(after == " " || after == "  ") << range.RangeSentence;
            EXPECT_TRUE(range.RangeSentence.starts_with("The valid range for "));
        }
    }
}

// A field's label is the index's name and " score", with a colon but on the last row, which
// alone the report sets apart; the name fits the report's row label, which pads it.
TEST(ScaleProfile, EachFieldLabelIsAnIndexNameThatFitsTheReport) {
    for (const ScaleProfile* p : Profiles()) {
        ASSERT_EQ(p->FieldCount(), 5);
        for (std::size_t i = 0; i < p->Indexes.size(); ++i) {
            const std::string& label = p->Indexes[i].FieldLabel;
            SCOPED_TRACE(label);
            const bool last = i + 1 == p->Indexes.size();
            EXPECT_EQ(p->Indexes[i].SetApartInReport, last);
            const std::string ending = last ? " score" : " score:";
            ASSERT_TRUE(label.ends_with(ending));
            const std::string name = label.substr(0, label.size() - ending.size());
            EXPECT_LE(name.size(), ReportLabelWidth);
            const std::string reportLabel = ReportRowLabel(label);
            EXPECT_EQ(reportLabel.size(), ReportLabelWidth);
            EXPECT_EQ(reportLabel, name + std::string(ReportLabelWidth - name.size(), ' '));
        }
        for (const std::string& line : p->CitationLines) {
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
    for (const ScaleProfile* p : Profiles()) {
        SCOPED_TRACE(p->EntriesFileName);
        EXPECT_EQ(p->Mean, 100);
        EXPECT_EQ(p->StandardDeviation, 15);
        EXPECT_EQ(p->ZValue, 1.95996);
        std::vector<double> stated;
        for (const BatteryIndex& index : p->Indexes) {
            stated.push_back(index.Reliability);
        }
        EXPECT_EQ(stated, reliabilities);
    }
    const ScaleProfile unstated;
    EXPECT_TRUE(unstated.Indexes.empty());
    EXPECT_TRUE(std::isnan(unstated.Mean));
    EXPECT_TRUE(std::isnan(unstated.StandardDeviation));
    EXPECT_TRUE(std::isnan(unstated.ZValue));
    EXPECT_TRUE(std::isnan(BatteryIndex().Reliability));
}

// Every difference between the programs is one of those listed; the rest is equal.
TEST(ScaleProfile, DifferOnlyWhereListed) {
    ScaleProfile t = TolvaneProfile();
    const ScaleProfile& m = MerrowinProfile();
    t.ProgramTitle = m.ProgramTitle;
    t.EntriesFileName = m.EntriesFileName;
    t.Description = m.Description;
    t.Indexes[1].FieldLabel = m.Indexes[1].FieldLabel;
    t.Indexes[1].ShortName = m.Indexes[1].ShortName;
    for (std::size_t i = 0; i < t.Indexes.size(); ++i) {
        t.Indexes[i].Range = m.Indexes[i].Range;
    }
    EXPECT_EQ(t.CitationLines[2] + ".", m.CitationLines[2]);
    t.CitationLines[2] = m.CitationLines[2];

    EXPECT_EQ(t.Indexes, m.Indexes);
    EXPECT_EQ(t.CitationLines, m.CitationLines);
    EXPECT_EQ(t.Mean, m.Mean);
    EXPECT_EQ(t.StandardDeviation, m.StandardDeviation);
    EXPECT_EQ(t.ZValue, m.ZValue);
    // The descriptions differ only in the battery and the companion named.
    std::string swapped = TolvaneProfile().Description;
    for (auto [from, to] : {std::pair{"WAIS-III", "@"},
                            {"WISC-IV", "WAIS-III"},
                            {"@", "WISC-IV"},
                            {"MERROWIN.exe", "TOLVANE.exe"}}) {
        for (std::size_t at = swapped.find(from); at != std::string::npos;
             at = swapped.find(from, at + std::string(to).size())) {
            swapped.replace(at, std::string(from).size(), to);
        }
    }
    EXPECT_EQ(swapped, m.Description);
}

}  // namespace
