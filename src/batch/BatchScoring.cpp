#include "batch/BatchScoring.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "batch/CsvRecords.h"
#include "platform/IoError.h"
#include "scoring/EntryChecking.h"
#include "scoring/ResultsReport.h"
#include "scoring/Utf8Characters.h"

namespace {

constexpr std::size_t OutputChunk = 1 << 16;  // bytes gathered before each write

// Where a row's id and scores stand; columns counted from 0.
struct ColumnLayout {
    std::optional<std::size_t> id;
    std::vector<std::size_t> scores;  // one for each of the profile's fields
    std::size_t cells = 0;            // the header's, or each row's without one
    bool header = false;
    // The other columns carried into the output (keepColumns), and their names there.
    std::vector<std::size_t> kept;
    std::vector<std::string> keptNames;
};

// A field without the blanks and tabs around it, which are the file's layout, not its
// content: the one rule for a header's names and a row's scores.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// A score's text as the worksheet's field would hold it: without the layout around it,
// and a comma typed there enters a point, so a decimal comma reads as one where the comma
// does not part the fields.
std::string scoreText(const std::string& field, char delimiter) {
    std::string text = trimmed(field);
    if (delimiter != ',') {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    return text;
}

bool isNumber(const std::string& field, char delimiter) {
    const std::string text = scoreText(field, delimiter);
    if (text.find_first_of("0123456789") == std::string::npos) {
        return false;
    }
    return !parseFieldValue(text, "").inputErrorFlag;
}

// A row of delimiters, blanks or empty quotes alone, as a spreadsheet writes an empty row:
// passed over as an empty line is.
bool isBlankRow(const CsvRecord& record) {
    if (!record.refusal.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < record.fieldCount; ++i) {
        if (record.fields[i].find_first_not_of(" \t") != std::string::npos) {
            return false;
        }
    }
    return true;
}

// Text that is not UTF-8 (Latin-1 or another code page, as older spreadsheets save "CSV")
// would be copied into the output as it is, and a JSON string cannot hold it at all.
// " is not UTF-8 text (byte 0xE9 in column 2); save ...": the cell's first bad byte told as a
// number, which is text where the byte is not.
std::string notUtf8Text(const std::string& cell, std::size_t column) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(cell[utf8ValidPrefixBytes(cell)]);
    return " is not UTF-8 text (byte 0x" + std::string{Hex[byte >> 4], Hex[byte & 0xF]} +
           " in column " + std::to_string(column + 1) +
           "); save the file as UTF-8 (CSV UTF-8 in a spreadsheet's Save As)";
}

// The first of the row's id, score and kept cells that is not UTF-8 text: the cells that
// reach the output or a message. A replacement character instead would lose the id's own bytes.
std::optional<std::size_t> firstColumnNotUtf8(const CsvRecord& record, const ColumnLayout& layout) {
    std::optional<std::size_t> first;
    const auto check = [&](std::size_t column) {
        if (column < record.fieldCount && (!first || column < *first) &&
            !isValidUtf8(record.fields[column])) {
            first = column;
        }
    };
    if (layout.id) {
        check(*layout.id);
    }
    for (const std::size_t column : layout.scores) {
        check(column);
    }
    for (const std::size_t column : layout.kept) {
        check(column);
    }
    return first;
}

// What a row of a file without a header holds.
std::string headerlessRowText(std::size_t scores, bool withId) {
    return withId ? "an id and " + std::to_string(scores) + " scores (" +
                        std::to_string(scores + 1) + " cells)"
                  : std::to_string(scores) + " scores";
}

bool namesAColumn(const std::string& field, const IndexNames& names) {
    const std::string name = lowered(trimmed(field));
    return name == "id" || std::any_of(names.begin(), names.end(), [&](const std::string& index) {
               return name == lowered(index);
           });
}

// The first record is a header when it names a column, or when no field of it is a number.
// Otherwise it is the first case: a score for each field, or an id and the scores.
std::optional<ColumnLayout> headerlessLayout(const CsvRecord& first, const IndexNames& names,
                                             char delimiter) {
    const auto fields = first.fields.begin();
    const auto end = fields + static_cast<std::ptrdiff_t>(first.fieldCount);
    const auto columnName = [&](const std::string& field) { return namesAColumn(field, names); };
    const auto number = [&](const std::string& field) { return isNumber(field, delimiter); };
    if (std::any_of(fields, end, columnName) || std::none_of(fields, end, number)) {
        return std::nullopt;
    }
    const bool withId = first.fieldCount > names.size();
    ColumnLayout layout;
    layout.cells = first.fieldCount;
    const std::size_t offset = withId ? 1 : 0;
    if (withId) {
        layout.id = 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        layout.scores.push_back(offset + i);
    }
    return layout;
}

// A column the header names a second time: which one the rows meant cannot be told.
[[noreturn]] void namedTwice(const CsvRecord& header, const BatchSettings& settings,
                             const std::string& name, std::size_t first, std::size_t second) {
    throw BatchStopped(settings.sourceName + ":" + std::to_string(header.line) +
                       ": the header names " + name + " twice, in column " +
                       std::to_string(first + 1) + " and in column " + std::to_string(second + 1) +
                       " (each column may stand once)");
}

[[noreturn]] void throwMissingColumns(const CsvRecord& header, const BatchSettings& settings,
                                      const IndexNames& names, const std::string& missing);

// The header's columns that are neither the id nor a score, in their order, each under its
// name in the header (or "column N" where it has none). Their names join the output's, so
// none may be the name of one the output computes, and none may stand twice.
void keepOtherColumns(const CsvRecord& header, const BatchSettings& settings,
                      ColumnLayout& layout) {
    std::vector<std::string> computed;
    for (const std::string& name : shortNamesOf(settings.profile)) {
        for (const std::string& suffix : IndexValueSuffixes) {
            computed.push_back(lowered(name + suffix));
        }
    }
    const auto where = [&](std::size_t column) {
        return settings.sourceName + ":" + std::to_string(header.line) + ": column " +
               std::to_string(column + 1);
    };
    for (std::size_t column = 0; column < header.fieldCount; ++column) {
        if (column == layout.id ||
            std::find(layout.scores.begin(), layout.scores.end(), column) != layout.scores.end()) {
            continue;
        }
        std::string name = trimmed(header.fields[column]);
        if (name.empty()) {
            name = "column " + std::to_string(column + 1);
        }
        if (!isValidUtf8(name)) {
            throw BatchStopped(where(column) + ": the name is not UTF-8 text");
        }
        if (std::find(computed.begin(), computed.end(), lowered(name)) != computed.end()) {
            throw BatchStopped(where(column) + " (" + name +
                               "): the output computes a column of that name; rename the "
                               "column to keep it");
        }
        for (std::size_t i = 0; i < layout.keptNames.size(); ++i) {
            if (lowered(layout.keptNames[i]) == lowered(name)) {
                namedTwice(header, settings, name, layout.kept[i], column);
            }
        }
        layout.kept.push_back(column);
        layout.keptNames.push_back(name);
    }
}

ColumnLayout headerLayout(const CsvRecord& header, const BatchSettings& settings) {
    for (std::size_t column = 0; column < header.fieldCount; ++column) {
        if (!isValidUtf8(header.fields[column])) {
            throw BatchStopped(settings.sourceName + ":" + std::to_string(header.line) +
                               ": the header" + notUtf8Text(header.fields[column], column));
        }
    }
    const IndexNames names = shortNamesOf(settings.profile);
    std::vector<std::optional<std::size_t>> found(names.size());
    ColumnLayout layout;
    layout.cells = header.fieldCount;
    layout.header = true;
    layout.scores.resize(names.size());
    for (std::size_t column = 0; column < header.fieldCount; ++column) {
        const std::string name = lowered(trimmed(header.fields[column]));
        if (name == "id") {
            if (layout.id) {
                namedTwice(header, settings, "id", *layout.id, column);
            }
            layout.id = column;
        }
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (name == lowered(names[i])) {
                if (found[i]) {
                    namedTwice(header, settings, names[i], *found[i], column);
                }
                found[i] = column;
            }
        }
    }
    std::string missing;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!found[i]) {
            missing += (missing.empty() ? "" : ", ") + names[i];
        } else {
            layout.scores[i] = *found[i];
        }
    }
    if (!missing.empty()) {
        throwMissingColumns(header, settings, names, missing);
    }
    if (settings.keepColumns) {
        keepOtherColumns(header, settings, layout);
    }
    return layout;
}

// The header lacks these indexes' columns.
[[noreturn]] void throwMissingColumns(const CsvRecord& header, const BatchSettings& settings,
                                      const IndexNames& names, const std::string& missing) {
    {
        std::string all;
        for (std::size_t i = 0; i < names.size(); ++i) {
            all += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        throw BatchStopped(settings.sourceName + ":" + std::to_string(header.line) +
                           ": the header has no column " + missing + " (it needs " + all +
                           ", and may have id)");
    }
}

class BatchWriter {
public:
    explicit BatchWriter(const std::function<void(const std::string&)>& write) : m_write(write) {
        m_buffer.reserve(OutputChunk + OutputChunk / 4);
    }
    std::string& buffer() { return m_buffer; }
    void lineEnded() {
        m_buffer += '\n';
        if (m_buffer.size() >= OutputChunk) {
            flush();
        }
    }
    void flush() {
        if (!m_buffer.empty()) {
            m_write(m_buffer);
            m_buffer.clear();
        }
    }

private:
    const std::function<void(const std::string&)>& m_write;
    std::string m_buffer;
};

class BatchRun {
public:
    BatchRun(const BatchSettings& settings, BatchWriter& writer, std::ostream& errors)
        : m_settings(settings),
          m_writer(writer),
          m_errors(errors),
          m_scorer(
              settings.profile, settings.style,
              settings.format == BatchFormat::JsonLines ? jsonIndexFragment : csvIndexFragment) {}

    // True when the row was scored.
    bool row(const CsvRecord& record, const ColumnLayout& layout, char delimiter) {
        ++m_cases;
        const bool done = scored(record, layout, delimiter);
        if (!done && m_refused++ == 0) {
            m_firstRefusedLine = record.line;
        }
        // A count down rather than a division: this runs for every row.
        if (--m_untilProgress == 0) {
            m_untilProgress = std::max<std::size_t>(m_settings.progressRows, 1);
            if (m_settings.progress) {
                m_settings.progress(m_cases);
            }
        }
        return done;
    }

    // The summary line when a row was refused: how many cases were scored of how many, and
    // where the first refused row is.
    void tellSummary() {
        if (m_refused == 0) {
            return;
        }
        m_errors << m_settings.programName << ": scored " << countText(m_cases - m_refused)
                 << " of " << countText(m_cases) << (m_cases == 1 ? " case; " : " cases; ")
                 << countText(m_refused) << (m_refused == 1 ? " row" : " rows")
                 << " refused, the first at line " << m_firstRefusedLine << '\n';
    }

private:
    bool scored(const CsvRecord& record, const ColumnLayout& layout, char delimiter) {
        if (!record.refusal.empty()) {
            tell(record.line, record.refusal);
            return false;
        }
        if (layout.header && record.fieldCount > layout.cells) {
            tell(record.line, "the row has " + std::to_string(record.fieldCount) +
                                  " cells, more than the header's " + std::to_string(layout.cells));
            return false;
        }
        if (!layout.header && record.fieldCount != layout.cells) {
            tell(record.line, "the row has " + std::to_string(record.fieldCount) +
                                  " cells; each row of this file, which has no header, holds " +
                                  headerlessRowText(layout.scores.size(), layout.id.has_value()));
            return false;
        }
        if (const std::optional<std::size_t> column = firstColumnNotUtf8(record, layout)) {
            tell(record.line, "the row" + notUtf8Text(record.fields[*column], *column));
            return false;
        }
        const std::string id = layout.id && *layout.id < record.fieldCount
                                   ? record.fields[*layout.id]
                                   : std::to_string(record.line);
        std::vector<std::string>& texts = m_texts;
        texts.resize(layout.scores.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t column = layout.scores[i];
            texts[i] = column < record.fieldCount ? scoreText(record.fields[column], delimiter)
                                                  : std::string();
        }
        // A case of texts met before, each then valid: scored as it was, unread.
        if (const CaseScorer::Scored* known = m_scorer.scoreKnownTexts(texts)) {
            write(id, record, layout, *known);
            return true;
        }
        CheckedCase& checked = m_checked;
        checkEveryCaseScore(texts, m_settings.profile, m_settings.decimalSeparator,
                            m_settings.missingScores, checked);
        for (const FieldFault& fault : checked.faults) {
            const auto field = static_cast<std::size_t>(fault.field);
            tell(record.line, "column " + std::to_string(layout.scores[field] + 1) + " (" +
                                  m_settings.profile.indexes[field].shortName +
                                  "): " + oneLineMessage(fault.message));
        }
        if (!checked.faults.empty()) {
            return false;
        }
        const CaseScorer::Scored& scored = m_scorer.score(checked.scores);
        m_scorer.rememberTexts(texts);
        for (const std::string& notice : scored.notices) {
            tell(record.line, oneLineMessage(notice));
        }
        write(id, record, layout, scored);
        return true;
    }

    void tell(std::size_t line, const std::string& message) {
        m_errors << m_settings.programName << ": " << m_settings.sourceName << ':' << line << ": "
                 << message << '\n';
    }

    void write(const std::string& id, const CsvRecord& record, const ColumnLayout& layout,
               const CaseScorer::Scored& scored) {
        std::string& out = m_writer.buffer();
        static const std::string empty;
        const auto kept = [&](std::size_t i) -> const std::string& {
            const std::size_t column = layout.kept[i];
            return column < record.fieldCount ? record.fields[column] : empty;
        };
        switch (m_settings.format) {
            case BatchFormat::Csv:
                out += csvField(id);
                for (std::size_t i = 0; i < layout.kept.size(); ++i) {
                    out += ',';
                    out += csvField(kept(i));
                }
                for (const std::string* fragment : scored.fragments) {
                    out += *fragment;
                }
                m_writer.lineEnded();
                break;
            case BatchFormat::JsonLines:
                out += "{\"id\":";
                out += jsonString(id);
                for (std::size_t i = 0; i < layout.kept.size(); ++i) {
                    out += ',';
                    out += jsonString(layout.keptNames[i]);
                    out += ':';
                    out += jsonString(kept(i));
                }
                for (const std::string* fragment : scored.fragments) {
                    out += *fragment;
                }
                out += '}';
                m_writer.lineEnded();
                break;
            case BatchFormat::Report: {
                const ReportInput input{
                    .profile = m_settings.profile,
                    .results = scored.results,
                    .notes = m_settings.notes,
                    .viewerHoldsLines = m_reportWritten,
                    .decimalSeparator = m_settings.decimalSeparator,
                    .caseName = layout.id ? id : "line " + std::to_string(record.line)};
                for (const std::string& line : resultsReportLines(input)) {
                    out += line;
                    m_writer.lineEnded();
                }
                m_reportWritten = true;
                break;
            }
        }
    }

    const BatchSettings& m_settings;
    BatchWriter& m_writer;
    std::ostream& m_errors;
    CaseScorer m_scorer;
    std::vector<std::string> m_texts;  // a row's scores, kept for the next row's
    CheckedCase m_checked;             // their check, its storage kept likewise
    bool m_reportWritten = false;
    std::size_t m_cases = 0;  // rows of cases met, blank ones not counted
    std::size_t m_refused = 0;
    std::size_t m_firstRefusedLine = 0;
    std::size_t m_untilProgress = std::max<std::size_t>(m_settings.progressRows, 1);
};

}  // namespace

bool scoreBatch(std::FILE* input, const BatchSettings& settings,
                const std::function<void(const std::string&)>& write, std::ostream& errors) {
    CsvRecordReader reader(input, settings.sourceName);
    const CsvRecord* first = nullptr;
    try {
        first = reader.next();
        while (first != nullptr && isBlankRow(*first)) {
            first = reader.next();
        }
    } catch (const NotCsvText& notCsv) {
        throw BatchStopped(notCsv.what());
    }
    if (first == nullptr) {
        throw BatchStopped(settings.sourceName + ": the file holds no cases (it is empty)");
    }
    if (!first->refusal.empty()) {
        // The first row names the columns, or is the first case: without it no row's
        // columns are known.
        throw BatchStopped(settings.sourceName + ":" + std::to_string(first->line) + ": " +
                           first->refusal + "; the first row decides the columns");
    }
    // A lone column holds a case only where the profile has one index.
    if (first->fieldCount == 1 && settings.profile.fieldCount() > 1) {
        throw BatchStopped(settings.sourceName + ":" + std::to_string(first->line) + ": " +
                           std::string(NoDelimiterFault));
    }
    const char delimiter = reader.delimiter();
    const std::optional<ColumnLayout> headerless =
        headerlessLayout(*first, shortNamesOf(settings.profile), delimiter);
    const ColumnLayout layout = headerless ? *headerless : headerLayout(*first, settings);
    const std::size_t scores = static_cast<std::size_t>(settings.profile.fieldCount());
    if (headerless && layout.cells != scores && layout.cells != scores + 1) {
        throw BatchStopped(settings.sourceName + ":" + std::to_string(first->line) +
                           ": the first row has " + std::to_string(first->fieldCount) +
                           " cells and no header; without one, each row holds " +
                           headerlessRowText(scores, false) + " or " +
                           headerlessRowText(scores, true));
    }

    BatchWriter writer(write);
    if (settings.format == BatchFormat::Csv) {
        // The kept columns' names after the id's.
        std::string header = csvHeader(shortNamesOf(settings.profile));
        std::string keptNames;
        for (const std::string& name : layout.keptNames) {
            keptNames += ',' + csvField(name);
        }
        header.insert(std::string("id").size(), keptNames);
        writer.buffer() += header;
        writer.lineEnded();
    }
    BatchRun run(settings, writer, errors);
    bool allScored = true;
    if (headerless) {
        allScored = run.row(*first, layout, delimiter);
    }
    try {
        while (const CsvRecord* record = reader.next()) {
            if (!isBlankRow(*record)) {
                allScored = run.row(*record, layout, delimiter) && allScored;
            }
        }
    } catch (const IoError&) {
        writer.flush();  // the rows scored before the input failed go out, in order
        run.tellSummary();
        throw;
    }
    writer.flush();
    run.tellSummary();
    return allScored;
}

std::string countText(std::size_t count) {
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    }
    return digits;
}
