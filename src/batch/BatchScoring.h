#pragma once
// A file of cases scored one row after another: the columns found from a header (the
// indexes' short names in any case and order, and an optional id) or, without one, a score
// for each of the profile's fields in the worksheet's order, or an id and then the scores.
// Each row is checked and computed as Compute does; a row that fails is told on the error
// stream with its line, its column and the worksheet's message, and the others are still
// scored; so is a row the reader refuses (too long, too many cells). Rows go out as they come
// in, so memory stays flat.

#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "batch/CaseScoring.h"
#include "scale_profile/ScaleProfile.h"

enum class BatchFormat { Csv, JsonLines, Report };

struct BatchSettings {
    const ScaleProfile& profile;  // its indexes' short names name the columns
    BatchFormat format = BatchFormat::Csv;
    NumberStyle style = NumberStyle::Rounded;
    char decimalSeparator = '.';  // the report's and the range messages'
    std::string programName;      // the start of each message ("tolvane")
    std::string sourceName;       // the input as messages name it
    // csv and jsonl: the header's other columns, neither id nor a score, carried into each
    // output row after the id, under their header names.
    bool keepColumns = false;
    // An empty cell or "NA" for a score leaves that index unscored rather than the row.
    MissingScores missingScores = MissingScores::Refused;
    // The report: the User's Notes of every case's report, after the line naming its case.
    std::string notes = {};
    // Told the rows read so far (the refused among them, blank ones not counted) after
    // every `progressRows` of them, from the row loop: it should be cheap. None when empty.
    std::function<void(std::size_t rows)> progress = {};
    std::size_t progressRows = 4096;  // at least 1
};

// A fault that stops the whole file (empty, a header without the indexes, a first row
// refused for its length or its cells).
class BatchStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "1,000,000": a count with its thousands parted, as the messages write it.
std::string countText(std::size_t count);

// Scores every case of `input`, writing the output through `write` (in pieces, in order)
// and the rows' faults to `errors`. True when every row was scored. Throws BatchStopped,
// or IoError when the input cannot be read or the output written.
bool scoreBatch(std::FILE* input, const BatchSettings& settings,
                const std::function<void(const std::string&)>& write, std::ostream& errors);
