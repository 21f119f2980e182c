#pragma once
// How both programs refer to the paper they accompany: the opening of the description
// and the reference lines of every results report. No bibliographic record of the paper
// is held here, so the texts describe its subject instead.

#include <array>
#include <string>

inline const std::string CompanionPaperOpening =
    "This program accompanies a paper on forming confidence limits for the Index scores and "
    "Full Scale IQ of an intelligence test from the standard error of measurement, and on "
    "expressing the scores and their confidence limits as percentile ranks.";

// Each line begins with one blank; a program may end the last with a full stop.
inline const std::array<std::string, 3> CompanionPaperLines = {
    " A paper on confidence limits for Index scores formed from the standard error of measurement,",
    " and on expressing the scores and their confidence limits as percentile ranks",
    " (the paper this program accompanies)",
};
