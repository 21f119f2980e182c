#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"

#include <gtest/gtest.h>

namespace {

const std::string TolvaneTitle =
    "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as percentile ranks";
const std::string MerrowinTitle =
    "MERROWIN.EXE: Confidence limits for the WISC-IV expressed as percentile ranks";

TEST(ScaleProfile, TitlesFilesAndDescriptions) {
    const ScaleProfile& t = TolvaneProfile();
    const ScaleProfile& m = MerrowinProfile();
    EXPECT_EQ(t.ProgramTitle, TolvaneTitle);
    EXPECT_EQ(m.ProgramTitle, MerrowinTitle);
    EXPECT_EQ(t.EntriesFileName, "TOLVANE.txt");
    EXPECT_EQ(m.EntriesFileName, "MERROWIN.txt");
    for (const ScaleProfile* p : {&t, &m}) {
        EXPECT_GT(p->Description.size(), 550U);
        EXPECT_EQ(p->Description.back(), ' ');
        EXPECT_EQ(p->Description.find('\n'), std::string::npos);  // one paragraph
    }
    EXPECT_NE(t.Description.find("This program is for use with the WAIS-III. (A companion "
                                 "program, MERROWIN.exe, for use with the WISC-IV is also "
                                 "available)."),
              std::string::npos);
    EXPECT_NE(m.Description.find("This program is for use with the WISC-IV. (A companion "
                                 "program, TOLVANE.exe, for use with the WAIS-III is also "
                                 "available)."),
              std::string::npos);
    EXPECT_NE(t.Description.find("not the method used in the WAIS-III manual). It also reports "
                                 "the scores' percentile ranks and expresses the confidence "
                                 "limits in the form of percentile ranks. "),
              std::string::npos);
}

TEST(ScaleProfile, LabelsRangesAndSentences) {
    const ScaleProfile& t = TolvaneProfile();
    const ScaleProfile& m = MerrowinProfile();
    const std::string wais = "The valid range for WAIS-III Index scores is 50 to 150 ";
    const std::string wisc45 = "The valid range for this WISC-IV Index score is 45 to 155  ";
    const std::string wisc50 = "The valid range for this WISC-IV Index score is 50 to 150 ";
    const struct {
        const ScaleProfile& profile;
        int field;
        const char* label;
        int lower;
        int upper;
        std::string sentence;
    } rows[] = {
        {t, 0, "Verbal Comprehension Index score:", 50, 150, wais},
        {t, 1, "Perceptual Organization Index score:", 50, 150, wais},
        {t, 2, "Working Memory Index score:", 50, 150, wais},
        {t, 3, "Processing Speed Index score:", 54, 150,
         "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "},
        {t, 4, "Full Scale IQ score", 45, 155, "The valid range for WAIS-III FSIQs is 45 to 155 "},
        {m, 0, "Verbal Comprehension Index score:", 45, 155, wisc45},
        {m, 1, "Perceptual Reasoning Index score:", 45, 155, wisc45},
        {m, 2, "Working Memory Index score:", 50, 150, wisc50},
        {m, 3, "Processing Speed Index score:", 50, 150, wisc50},
        {m, 4, "Full Scale IQ score", 40, 160, "The valid range for WISC-IV FSIQs is 40 to 160 "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.profile.EntriesFileName + " field " + std::to_string(row.field + 1));
        const auto i = static_cast<std::size_t>(row.field);
        EXPECT_EQ(row.profile.FieldLabels[i], row.label);
        EXPECT_EQ(row.profile.FieldRanges[i].Lower, row.lower);
        EXPECT_EQ(row.profile.FieldRanges[i].Upper, row.upper);
        EXPECT_EQ(row.profile.FieldRanges[i].RangeSentence, row.sentence);
    }
}

TEST(ScaleProfile, ReportLabelsAndCitations) {
    const ScaleProfile& t = TolvaneProfile();
    const ScaleProfile& m = MerrowinProfile();
    EXPECT_EQ(t.ReportRowLabels[1], "Perceptual Organization Index");
    EXPECT_EQ(m.ReportRowLabels[1], "Perceptual Reasoning Index   ");
    for (const ScaleProfile* p : {&t, &m}) {
        EXPECT_EQ(p->ReportRowLabels[0], "Verbal Comprehension Index   ");
        EXPECT_EQ(p->ReportRowLabels[2], "Working Memory Index         ");
        EXPECT_EQ(p->ReportRowLabels[3], "Processing Speed Index       ");
        EXPECT_EQ(p->ReportRowLabels[4], "Full Scale IQ                ");
        for (const std::string& label : p->ReportRowLabels) {
            EXPECT_EQ(label.size(), 29U) << label;
        }
        for (const std::string& line : p->CitationLines) {
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(line[0], ' ');
            EXPECT_NE(line[1], ' ');
        }
    }
    EXPECT_NE(t.CitationLines[2].back(), '.');
    EXPECT_EQ(m.CitationLines[2].back(), '.');
}

TEST(ScaleProfile, SharedConstants) {
    for (const ScaleProfile* p : {&TolvaneProfile(), &MerrowinProfile()}) {
        EXPECT_EQ(p->Mean, 100.0);
        EXPECT_EQ(p->StandardDeviation, 15.0);
        EXPECT_EQ(p->ZValue, 1.95996);
        EXPECT_EQ(p->Reliabilities, (std::array<double, 5>{0.96, 0.93, 0.94, 0.88, 0.98}));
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
    t.ReportRowLabels[1] = m.ReportRowLabels[1];
    EXPECT_EQ(t.CitationLines[2] + ".", m.CitationLines[2]);
    t.CitationLines[2] = m.CitationLines[2];

    EXPECT_EQ(t.FieldLabels, m.FieldLabels);
    EXPECT_EQ(t.ReportRowLabels, m.ReportRowLabels);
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
