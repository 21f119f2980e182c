#pragma once
// Profiles of a battery that does not exist, with one to eight indexes: made-up names, a
// T-score scale (mean 50, standard deviation 10), made-up ranges and reliabilities. The
// rows set apart in the report are not the last ones, so that nothing may assume they are.

#include <map>
#include <string>

#include "scale_profile/ScaleProfile.h"

inline ScaleProfile MakeInventedProfile(int count) {
    const ScoreRange wide{20, 80, "The valid range for QUILLBY T scores is 20 to 80 "};
    const ScoreRange narrow{25, 75, "The valid range for this QUILLBY scale is 25 to 75  "};
    const BatteryIndex all[] = {
        {.FieldLabel = "Lexical Fluency Index score:",
         .ShortName = "LFI",
         .Range = wide,
         .Reliability = 0.91},
        {.FieldLabel = "Spatial Recall Index score:",
         .ShortName = "SRI",
         .Range = narrow,
         .Reliability = 0.87},
        {.FieldLabel = "Tonal Memory Index score:",
         .ShortName = "TMI",
         .Range = wide,
         .Reliability = 0.83},
        {.FieldLabel = "General Quillby Composite score:",
         .ShortName = "GQC",
         .Range = wide,
         .Reliability = 0.95,
         .SetApartInReport = true},
        {.FieldLabel = "Pattern Speed Index score:",
         .ShortName = "PTS",
         .Range = narrow,
         .Reliability = 0.79},
        {.FieldLabel = "Motor Planning Index score:",
         .ShortName = "MPI",
         .Range = {30, 70, "The valid range for QUILLBY Motor Planning is 30 to 70 "},
         .Reliability = 0.81},
        {.FieldLabel = "Verbal Span Index score:",
         .ShortName = "VSI",
         .Range = wide,
         .Reliability = 0.88,
         .SetApartInReport = true},
        {.FieldLabel = "Symbol Rate score",
         .ShortName = "SYR_2",
         .Range = narrow,
         .Reliability = 0.72},
    };
    ScaleProfile p;
    p.ProgramTitle = "QUILLBY" + std::to_string(count) +
                     ".EXE: Confidence limits for an invented battery of " + std::to_string(count) +
                     " indexes";
    p.EntriesFileName = "QUILLBY" + std::to_string(count) + ".txt";
    p.Description =
        "A battery made up for the tests: its names, ranges and reliabilities "
        "belong to no published test. ";
    for (int i = 0; i < count; ++i) {
        p.Indexes.push_back(all[i]);
    }
    p.CitationLines = {" An invented paper on an invented battery,", " in no journal at all",
                       " (for the tests)"};
    p.Mean = 50;
    p.StandardDeviation = 10;
    p.ZValue = 1.64485;  // two-sided 90%
    p.IconColour = 0x2E7D32;
    p.IconLetter = 'Q';
    return p;
}

// The profile with the first `count` (1 to 8) of the invented indexes.
inline const ScaleProfile& InventedProfile(int count) {
    static std::map<int, ScaleProfile> made;
    auto found = made.find(count);
    if (found == made.end()) {
        found = made.emplace(count, MakeInventedProfile(count)).first;
    }
    return found->second;
}
