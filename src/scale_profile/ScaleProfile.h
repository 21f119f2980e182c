#pragma once
// Everything in which the two programs differ, as one read-only record per program.
// The in-class values are the ones both test batteries share; each program's profile
// file sets the rest. What is the same for every program stays in the template: the
// report's layout and fixed texts (its rules, column headings, notes caption, the width
// of a row's label), the messages, the entries file's format.

#include <array>
#include <cstdint>
#include <string>

// Valid scores of one field: whole-number bounds, both inclusive, and the sentence that
// ends the range message (its trailing blanks included).
struct ScoreRange {
    int Lower = 0;
    int Upper = 0;
    std::string RangeSentence;
};

constexpr int ScoreFieldCount = 5;      // Index scores and Full Scale IQ
constexpr int WorksheetFieldCount = 8;  // score rows of the worksheet, shown or hidden

struct ScaleProfile {
    std::string ProgramTitle;
    std::string EntriesFileName;
    std::string Description;
    std::array<std::string, ScoreFieldCount> FieldLabels;
    // The indexes' short names ("VCI", ..., "FSIQ"), by which a file of cases names its columns.
    std::array<std::string, ScoreFieldCount> IndexShortNames;
    std::array<ScoreRange, ScoreFieldCount> FieldRanges;
    std::array<std::string, 3> CitationLines;
    double Mean = 100;              // index-score scale
    double StandardDeviation = 15;  // index-score scale
    double ZValue = 1.95996;        // two-sided 95%, to five decimals as published
    std::array<double, ScoreFieldCount> Reliabilities = {0.96, 0.93, 0.94, 0.88, 0.98};
    // The program's icon: the drawing both share, in the program's own colour (0xRRGGBB)
    // and with its letter, so that a desktop's menu and dock tell the two apart.
    std::uint32_t IconColour = 0;
    char IconLetter = ' ';
};
