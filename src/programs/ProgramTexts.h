#pragma once
// The texts both programs share, with the names that differ passed in: the description
// (which opens with the paper the programs accompany) and the reference lines of every
// results report. No bibliographic record of the paper is held here, so the texts
// describe its subject instead.

#include <array>
#include <string>

inline const std::string CompanionPaperOpening =
    "This program accompanies a paper on forming confidence limits for the Index scores and "
    "Full Scale IQ of an intelligence test from the standard error of measurement, and on "
    "expressing the scores and their confidence limits as percentile ranks.";

// The description box's paragraph: the paper, then what the program is for. The two
// programs differ in the battery served and the companion program named.
inline std::string descriptionFor(const std::string& battery, const std::string& companion,
                                  const std::string& companionBattery) {
    return CompanionPaperOpening + " This program is for use with the " + battery +
           ". (A companion program, " + companion + ", for use with the " + companionBattery +
           " is also available). The program calculates confidence limits for Index scores (and "
           "FSIQ) using the traditional method of forming such limits (see paper for details; "
           "this is not the method used in the " +
           battery +
           " manual). It also reports the scores' percentile ranks and expresses the confidence "
           "limits in the form of percentile ranks. ";
}

// Each line begins with one blank; a program may end the last with a full stop.
inline const std::array<std::string, 3> CompanionPaperLines = {
    " A paper on confidence limits for Index scores formed from the standard error of measurement,",
    " and on expressing the scores and their confidence limits as percentile ranks",
    " (the paper this program accompanies)",
};
