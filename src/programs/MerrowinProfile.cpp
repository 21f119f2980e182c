#include "programs/MerrowinProfile.h"
#include "programs/ProgramTexts.h"
#include "scale_profile/ScaleProfile.h"

namespace {

ScaleProfile MakeMerrowinProfile() {
    const ScoreRange wide{45, 155, "The valid range for this WISC-IV Index score is 45 to 155  "};
    const ScoreRange narrow{50, 150, "The valid range for this WISC-IV Index score is 50 to 150 "};
    ScaleProfile p;
    p.ProgramTitle =
        "MERROWIN.EXE: Confidence limits for the WISC-IV expressed as percentile ranks";
    p.EntriesFileName = "MERROWIN.txt";
    p.Description = DescriptionFor("WISC-IV", "TOLVANE.exe", "WAIS-III");
    p.Indexes = {
        {.FieldLabel = "Verbal Comprehension Index score:",
         .ShortName = "VCI",
         .Range = wide,
         .Reliability = 0.96},
        {.FieldLabel = "Perceptual Reasoning Index score:",
         .ShortName = "PRI",
         .Range = wide,
         .Reliability = 0.93},
        {.FieldLabel = "Working Memory Index score:",
         .ShortName = "WMI",
         .Range = narrow,
         .Reliability = 0.94},
        {.FieldLabel = "Processing Speed Index score:",
         .ShortName = "PSI",
         .Range = narrow,
         .Reliability = 0.88},
        {.FieldLabel = "Full Scale IQ score",
         .ShortName = "FSIQ",
         .Range = {40, 160, "The valid range for WISC-IV FSIQs is 40 to 160 "},
         .Reliability = 0.98,
         .SetApartInReport = true},
    };
    p.CitationLines = CompanionPaperLines;
    p.CitationLines[2] += '.';
    p.Mean = 100;              // the index-score scale
    p.StandardDeviation = 15;  // the index-score scale
    p.ZValue = 1.95996;        // two-sided 95%, to five decimals as published
    p.IconColour = 0xA8320A;   // brick red
    p.IconLetter = 'M';
    return p;
}

}  // namespace

const ScaleProfile& MerrowinProfile() {
    static const ScaleProfile profile = MakeMerrowinProfile();
    return profile;
}
