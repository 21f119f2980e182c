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
    p.IndexShortNames = {"VCI", "PRI", "WMI", "PSI", "FSIQ"};
    p.FieldLabels = {
        "Verbal Comprehension Index score:", "Perceptual Reasoning Index score:",
        "Working Memory Index score:", "Processing Speed Index score:", "Full Scale IQ score"};
    p.FieldRanges = {
        wide,
        wide,
        narrow,
        narrow,
        ScoreRange{40, 160, "The valid range for WISC-IV FSIQs is 40 to 160 "},
    };
    p.CitationLines = CompanionPaperLines;
    p.CitationLines[2] += '.';
    p.IconColour = 0xA8320A;  // brick red
    p.IconLetter = 'M';
    return p;
}

}  // namespace

const ScaleProfile& MerrowinProfile() {
    static const ScaleProfile profile = MakeMerrowinProfile();
    return profile;
}
