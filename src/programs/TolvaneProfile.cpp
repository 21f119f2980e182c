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
    p.IndexShortNames = {"VCI", "POI", "WMI", "PSI", "FSIQ"};
    p.FieldLabels = {
        "Verbal Comprehension Index score:", "Perceptual Organization Index score:",
        "Working Memory Index score:", "Processing Speed Index score:", "Full Scale IQ score"};
    p.FieldRanges = {
        index,
        index,
        index,
        ScoreRange{54, 150,
                   "The valid range for WAIS-III Processing Speed Index scores is 54 to 150  "},
        ScoreRange{45, 155, "The valid range for WAIS-III FSIQs is 45 to 155 "},
    };
    p.CitationLines = CompanionPaperLines;
    p.IconColour = 0x0046A0;  // blue
    p.IconLetter = 'T';
    return p;
}

}  // namespace

const ScaleProfile& TolvaneProfile() {
    static const ScaleProfile profile = MakeTolvaneProfile();
    return profile;
}
