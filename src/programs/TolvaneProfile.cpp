#include "programs/TolvaneProfile.h"
#include "programs/ProgramTexts.h"
#include "scale_profile/ScaleProfile.h"

namespace {

ScaleProfile makeTolvaneProfile() {
    const ScoreRange index{50, 150, "The valid range for WAIS-III Index scores is 50 to 150 "};
    ScaleProfile p;
    p.programTitle =
        "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as percentile ranks";
    p.entriesFileName = "TOLVANE.txt";
    p.description = descriptionFor("WAIS-III", "MERROWIN.exe", "WISC-IV");
    p.indexes = {
        {.fieldLabel = "Verbal Comprehension Index score:",
         .shortName = "VCI",
         .range = index,
         .reliability = 0.96},
        {.fieldLabel = "Perceptual Organization Index score:",
         .shortName = "POI",
         .range = index,
         .reliability = 0.93},
        {.fieldLabel = "Working Memory Index score:",
         .shortName = "WMI",
         .range = index,
         .reliability = 0.94},
        {.fieldLabel = "Processing Speed Index score:",
         .shortName = "PSI",
         .range = {54, 150,
                   "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "},
         .reliability = 0.88},
        {.fieldLabel = "Full Scale IQ score",
         .shortName = "FSIQ",
         .range = {45, 155, "The valid range for WAIS-III FSIQs is 45 to 155 "},
         .reliability = 0.98,
         .setApartInReport = true},
    };
    p.citationLines = CompanionPaperLines;
    p.mean = 100;              // the index-score scale
    p.standardDeviation = 15;  // the index-score scale
    p.zValue = 1.95996;        // two-sided 95%, to five decimals as published
    p.iconColour = 0x0046A0;   // blue
    p.iconLetter = 'T';
    return p;
}

}  // namespace

const ScaleProfile& tolvaneProfile() {
    static const ScaleProfile profile = makeTolvaneProfile();
    return profile;
}
