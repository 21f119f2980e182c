#pragma once
// Everything in which the programs differ, as one read-only record per program. The record
// holds no battery's values: each program's profile file states every one, and a value left
// unstated (an empty text, a count of none, a number that is not one) is refused by the
// profile's check before the program uses it. What is the same for every program stays in
// the template: the report's layout and fixed texts (its rules, column headings, notes
// caption, the width of a row's label), the messages, the entries file's format, and the
// worksheet's eight rows, of which a profile fills one to eight.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Valid scores of one field: whole-number bounds, both inclusive, and the sentence that
// ends the range message (its trailing blanks included).
struct ScoreRange {
    int lower = 0;
    int upper = 0;
    std::string rangeSentence;

    bool operator==(const ScoreRange&) const = default;
};

// One index of the battery (the Full Scale IQ among them): its row on the worksheet, its
// column in a file of cases and its row in the report.
struct BatteryIndex {
    // Beside its score field ("Verbal Comprehension Index score:"), and quoted by the
    // messages about that field; the report's row label is its name, up to " score".
    std::string fieldLabel;
    // By which a file of cases names its column ("VCI").
    std::string shortName;
    ScoreRange range;
    double reliability = std::numeric_limits<double>::quiet_NaN();
    // A blank line stands before its row in the report (the Full Scale IQ's, after the
    // indexes it is formed from).
    bool setApartInReport = false;

    bool operator==(const BatteryIndex&) const = default;
};

struct ScaleProfile {
    std::string programTitle;
    // The battery's name ("WAIS-III"), from which a profile file's range messages are made
    // where it states none.
    std::string battery;
    std::string entriesFileName;
    std::string description;
    // In the worksheet's order: one for each score row the worksheet shows.
    std::vector<BatteryIndex> indexes;
    std::array<std::string, 3> citationLines;
    double mean = std::numeric_limits<double>::quiet_NaN();               // of the scale
    double standardDeviation = std::numeric_limits<double>::quiet_NaN();  // of the scale
    double zValue = std::numeric_limits<double>::quiet_NaN();  // two-sided confidence deviate
    // The confidence level of the limits, in percent (90, 95 or 99), which the report's
    // column headings state; zValue is its deviate.
    int confidencePercent = 0;
    // The program's icon: the drawing both share, in the program's own colour (0xRRGGBB)
    // and with its letter, so that a desktop's menu and dock tell the two apart.
    std::uint32_t iconColour = 0;
    char iconLetter = ' ';

    // The score fields in use: the rows the worksheet shows, the scores Compute reads.
    int fieldCount() const { return static_cast<int>(indexes.size()); }

    bool operator==(const ScaleProfile&) const = default;
};
