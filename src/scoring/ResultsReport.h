#pragma once
// The fixed-layout text block that each successful Compute appends to the results
// viewer: title, the user's notes, the reference lines, and a table of the scores with
// their confidence limits and percentile ranks, a row for each of the profile's indexes.

#include <cstddef>
#include <string>
#include <vector>

#include "scale_profile/ScaleProfile.h"
#include "scoring/ScoreComputation.h"

// The caption of the notes, on the worksheet and before the notes in the report.
inline const std::string UserNotesCaption = "User's Notes:";

// The report's width in columns: its separator and rules run across all of them.
constexpr std::size_t ReportColumns = 101;

// The characters a row's label takes: the index's name and blanks after a shorter one. A
// profile whose names do not fit is refused (profileFaults).
constexpr std::size_t ReportLabelWidth = 29;

struct ReportInput {
    const ScaleProfile& profile;
    const ResultArray& results;
    std::string notesCaption = UserNotesCaption;
    std::string notes = {};         // the User's Notes, line feeds between their lines
    bool viewerHoldsLines = false;  // an earlier report (or text) is in the viewer
    char decimalSeparator = '.';
    std::vector<std::string> shownNotesLines = {};  // the lines the notes box shows, if one does
    // The case a file's report is of (its id, or "line 17"), named where the notes stand,
    // before them; none in the viewer's reports.
    std::string caseName = {};
};

// The line that names a file's case in its report: " Case: " and the name, its control
// characters as blanks, cut with "..." where it would pass the report's width.
std::string reportCaseLine(const std::string& caseName);

// The columns the notes' lines take in the report: what its width leaves after the
// heading (a blank, the caption and a blank) under which they stand.
std::size_t reportNotesColumns(const std::string& notesCaption = UserNotesCaption);

// The report's lines, without line-break characters.
std::vector<std::string> resultsReportLines(const ReportInput& input);

// The index's name, as its field's label begins: up to " score", or the whole label, without
// the colon and blanks it ends in (the report's row has a colon of its own).
std::string indexName(const std::string& fieldLabel);

// A row's label: the index's name padded with blanks to the label's width in characters.
std::string reportRowLabel(const std::string& fieldLabel);

// One table row: label, score, limits, rank and the limits' ranks in their columns; the
// label alone for a score not given (its values NaN, as a file's case scored without it).
std::string reportRow(const std::string& rowLabel, const IndexResult& result,
                      char decimalSeparator);
