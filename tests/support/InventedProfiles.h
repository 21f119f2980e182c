#pragma once
// Profiles of a battery that does not exist, with one to eight indexes: made-up names, a
// T-score scale (mean 50, standard deviation 10), made-up ranges and reliabilities. The
// rows set apart in the report are not the last ones, so that nothing may assume they are.

#include <map>
#include <string>

#include "scale_profile/ScaleProfile.h"

inline ScaleProfile makeInventedProfile(int count) {
    const ScoreRange wide{20, 80, "The valid range for QUILLBY T scores is 20 to 80 "};
    const ScoreRange narrow{25, 75, "The valid range for this QUILLBY scale is 25 to 75  "};
    const BatteryIndex all[] = {
        {.fieldLabel = "Lexical Fluency Index score:",
         .shortName = "LFI",
         .range = wide,
         .reliability = 0.91},
        {.fieldLabel = "Spatial Recall Index score:",
         .shortName = "SRI",
         .range = narrow,
         .reliability = 0.87},
        {.fieldLabel = "Tonal Memory Index score:",
         .shortName = "TMI",
         .range = wide,
         .reliability = 0.83},
        {.fieldLabel = "General Quillby Composite score:",
         .shortName = "GQC",
         .range = wide,
         .reliability = 0.95,
         .setApartInReport = true},
        {.fieldLabel = "Pattern Speed Index score:",
         .shortName = "PTS",
         .range = narrow,
         .reliability = 0.79},
        {.fieldLabel = "Motor Planning Index score:",
         .shortName = "MPI",
         .range = {30, 70, "The valid range for QUILLBY Motor Planning is 30 to 70 "},
         .reliability = 0.81},
        {.fieldLabel = "Verbal Span Index score:",
         .shortName = "VSI",
         .range = wide,
         .reliability = 0.88,
         .setApartInReport = true},
        {.fieldLabel = "Symbol Rate score",
         .shortName = "SYR_2",
         .range = narrow,
         .reliability = 0.72},
    };
    ScaleProfile p;
    p.programTitle = "QUILLBY" + std::to_string(count) +
                     ".EXE: Confidence limits for an invented battery of " + std::to_string(count) +
                     " indexes";
    p.battery = "QUILLBY";
    p.entriesFileName = "QUILLBY" + std::to_string(count) + ".txt";
    p.description =
        "A battery made up for the tests: its names, ranges and reliabilities "
        "belong to no published test. ";
    for (int i = 0; i < count; ++i) {
        p.indexes.push_back(all[i]);
    }
    p.citationLines = {" An invented paper on an invented battery,", " in no journal at all",
                       " (for the tests)"};
    p.mean = 50;
    p.standardDeviation = 10;
    p.zValue = 1.64485;  // two-sided 90%
    p.confidencePercent = 90;
    p.iconColour = 0x2E7D32;
    p.iconLetter = 'Q';
    return p;
}

// The profile with the first `count` (1 to 8) of the invented indexes.
inline const ScaleProfile& inventedProfile(int count) {
    static std::map<int, ScaleProfile> made;
    auto found = made.find(count);
    if (found == made.end()) {
        found = made.emplace(count, makeInventedProfile(count)).first;
    }
    return found->second;
}
