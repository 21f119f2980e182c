#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"

#include <gtest/gtest.h>

#include "template/ResultsReport.h"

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
        for (std::size_t i = 0; i < p->FieldRanges.size(); ++i) {
            const ScoreRange& range = p->FieldRanges[i];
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

// A field's label is the index's name and " score", with a colon but on the last row; the
// name fits the report's row label, which pads it.
TEST(ScaleProfile, EachFieldLabelIsAnIndexNameThatFitsTheReport) {
    for (const ScaleProfile* p : Profiles()) {
        for (std::size_t i = 0; i < p->FieldLabels.size(); ++i) {
            const std::string& label = p->FieldLabels[i];
            SCOPED_TRACE(label);
            const bool last = i + 1 == p->FieldLabels.size();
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

// The values both batteries share, as published, are what each profile holds, wherever the
// profile takes them from: the index-score scale, the normal deviate of a two-sided 95%
// interval to five decimals, and each index's reliability in field order.
TEST(ScaleProfile, SharedValuesAreTheRecordsOwn) {
    const double publishedMean = 100;
    const double publishedStandardDeviation = 15;
    const double publishedZValue = 1.95996;
    const std::array<double, ScoreFieldCount> publishedReliabilities = {0.96, 0.93, 0.94, 0.88,
                                                                        0.98};
    for (const ScaleProfile* p : Profiles()) {
        SCOPED_TRACE(p->EntriesFileName);
        EXPECT_EQ(p->Mean, publishedMean);
        EXPECT_EQ(p->StandardDeviation, publishedStandardDeviation);
        EXPECT_EQ(p->ZValue, publishedZValue);
        EXPECT_EQ(p->Reliabilities, publishedReliabilities);
    }
}

// Every difference between the programs is one of those listed; the rest is equal.
TEST(ScaleProfile, DifferOnlyWhereListed) {
    ScaleProfile t = TolvaneProfile();
    const ScaleProfile& m = MerrowinProfile();
    t.ProgramTitle = m.ProgramTitle;
    t.EntriesFileName = m.EntriesFileName;
    t.Description = m.Description;
    t.FieldLabels[1] = m.FieldLabels[1];
    t.FieldRanges = m.FieldRanges;
    EXPECT_EQ(t.CitationLines[2] + ".", m.CitationLines[2]);
    t.CitationLines[2] = m.CitationLines[2];

    EXPECT_EQ(t.FieldLabels, m.FieldLabels);
    EXPECT_EQ(t.CitationLines, m.CitationLines);
    EXPECT_EQ(t.Reliabilities, m.Reliabilities);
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
