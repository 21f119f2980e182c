#include "programs/TolvaneProfile.h"
#include "programs/ProgramTexts.h"
#include "scale_profile/ScaleProfile.h"

namespace {

ScaleProfile MakeTolvaneProfile() {
    const ScoreRange index{50, 150, "The valid range for WAIS-III Index scores is 50 to 150 "};
    ScaleProfile p;
    p.ProgramTitle =
        "TOLVANE.EXE: Confidence limits for the WAIS-III expressed as percentile ranks";
    p.EntriesFileName = "TOLVANE.txt";
    p.Description = DescriptionFor("WAIS-III", "MERROWIN.exe", "WISC-IV");
    p.Indexes = {
        {.FieldLabel = "Verbal Comprehension Index score:",
         .ShortName = "VCI",
         .Range = index,
         .Reliability = 0.96},
        {.FieldLabel = "Perceptual Organization Index score:",
         .ShortName = "POI",
         .Range = index,
         .Reliability = 0.93},
        {.FieldLabel = "Working Memory Index score:",
         .ShortName = "WMI",
         .Range = index,
         .Reliability = 0.94},
        {.FieldLabel = "Processing Speed Index score:",
         .ShortName = "PSI",
         .Range = {54, 150,
                   "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "},
         .Reliability = 0.88},
        {.FieldLabel = "Full Scale IQ score",
         .ShortName = "FSIQ",
         .Range = {45, 155, "The valid range for WAIS-III FSIQs is 45 to 155 "},
         .Reliability = 0.98,
         .SetApartInReport = true},
    };
    p.CitationLines = CompanionPaperLines;
    p.Mean = 100;              // the index-score scale
    p.StandardDeviation = 15;  // the index-score scale
    p.ZValue = 1.95996;        // two-sided 95%, to five decimals as published
    p.IconColour = 0x0046A0;   // blue
    p.IconLetter = 'T';
    return p;
}

}  // namespace

const ScaleProfile& TolvaneProfile() {
    static const ScaleProfile profile = MakeTolvaneProfile();
    return profile;
}
