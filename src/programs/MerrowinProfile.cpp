#include "programs/MerrowinProfile.h"
#include "programs/ProgramTexts.h"
#include "scale_profile/ScaleProfile.h"

namespace {

ScaleProfile makeMerrowinProfile() {
    const ScoreRange wide{45, 155, "The valid range for this WISC-IV Index score is 45 to 155  "};
    const ScoreRange narrow{50, 150, "The valid range for this WISC-IV Index score is 50 to 150 "};
    ScaleProfile p;
    p.programTitle =
        "MERROWIN.EXE: Confidence limits for the WISC-IV expressed as percentile ranks";
    p.entriesFileName = "MERROWIN.txt";
    p.description = descriptionFor("WISC-IV", "TOLVANE.exe", "WAIS-III");
    p.indexes = {
        {.fieldLabel = "Verbal Comprehension Index score:",
         .shortName = "VCI",
         .range = wide,
         .reliability = 0.96},
        {.fieldLabel = "Perceptual Reasoning Index score:",
         .shortName = "PRI",
         .range = wide,
         .reliability = 0.93},
        {.fieldLabel = "Working Memory Index score:",
         .shortName = "WMI",
         .range = narrow,
         .reliability = 0.94},
        {.fieldLabel = "Processing Speed Index score:",
         .shortName = "PSI",
         .range = narrow,
         .reliability = 0.88},
        {.fieldLabel = "Full Scale IQ score",
         .shortName = "FSIQ",
         .range = {40, 160, "The valid range for WISC-IV FSIQs is 40 to 160 "},
         .reliability = 0.98,
         .setApartInReport = true},
    };
    p.citationLines = CompanionPaperLines;
    p.citationLines[2] += '.';
    p.mean = 100;              // the index-score scale
    p.standardDeviation = 15;  // the index-score scale
    p.zValue = 1.95996;        // two-sided 95%, to five decimals as published
    p.iconColour = 0xA8320A;   // brick red
    p.iconLetter = 'M';
    return p;
}

}  // namespace

const ScaleProfile& merrowinProfile() {
    static const ScaleProfile profile = makeMerrowinProfile();
    return profile;
}
