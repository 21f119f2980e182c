#pragma once
// The fixed-layout text block that each successful Compute appends to the results
// viewer: title, the user's notes, the reference lines, and a five-row table of the
// scores with their confidence limits and percentile ranks.

#include <string>
#include <vector>

#include "scale_profile/ScaleProfile.h"
#include "template/ScoreComputation.h"

struct ReportInput {
    const ScaleProfile& Profile;
    const ResultArray& Results;
    std::string NotesCaption;             // the caption of the notes label
    std::vector<std::string> NotesLines;  // the notes as their field displays them
    bool ViewerHoldsLines = false;        // an earlier report (or text) is in the viewer
    char DecimalSeparator = '.';
};

// The report's lines, without line-break characters.
std::vector<std::string> ResultsReportLines(const ReportInput& input);

// One table row: label, score, limits, rank and the limits' ranks in their columns.
std::string ReportRow(const std::string& rowLabel, const IndexResult& result,
                      char decimalSeparator);
