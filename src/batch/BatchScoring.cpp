#include "batch/BatchScoring.h"

#include <algorithm>
#include <array>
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
    std::optional<std::size_t> Id;
    std::vector<std::size_t> Scores;  // one for each of the profile's fields
};

// A field without the blanks and tabs around it, which are the file's layout, not its
// content: the one rule for a header's names and a row's scores.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// A score's text as the worksheet's field would hold it: without the layout around it,
// and a comma typed there enters a point, so a decimal comma reads as one where the comma
// does not part the fields.
std::string ScoreText(const std::string& field, char delimiter) {
    std::string text = Trimmed(field);
    if (delimiter != ',') {
        std::replace(text.begin(), text.end(), ',', '.');
    }
    return text;
}

bool IsNumber(const std::string& field, char delimiter) {
    const std::string text = ScoreText(field, delimiter);
    if (text.find_first_of("0123456789") == std::string::npos) {
        return false;
    }
    return !ParseFieldValue(text, "").InputErrorFlag;
}

bool NamesAColumn(const std::string& field, const IndexNames& names) {
    const std::string name = Lowered(Trimmed(field));
    return name == "id" || std::any_of(names.begin(), names.end(), [&](const std::string& index) {
               return name == Lowered(index);
           });
}

// The first record is a header when it names a column, or when no field of it is a number.
// Otherwise it is the first case: a score for each field, or an id and the scores.
std::optional<ColumnLayout> HeaderlessLayout(const CsvRecord& first, const IndexNames& names,
                                             char delimiter) {
    const auto fields = first.Fields.begin();
    const auto end = fields + static_cast<std::ptrdiff_t>(first.FieldCount);
    const auto namesAColumn = [&](const std::string& field) { return NamesAColumn(field, names); };
    const auto isNumber = [&](const std::string& field) { return IsNumber(field, delimiter); };
    if (std::any_of(fields, end, namesAColumn) || std::none_of(fields, end, isNumber)) {
        return std::nullopt;
    }
    const bool withId = first.FieldCount > names.size();
    ColumnLayout layout;
    const std::size_t offset = withId ? 1 : 0;
    if (withId) {
        layout.Id = 0;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        layout.Scores.push_back(offset + i);
    }
    return layout;
}

// A column the header names a second time: which one the rows meant cannot be told.
[[noreturn]] void NamedTwice(const CsvRecord& header, const BatchSettings& settings,
                             const std::string& name, std::size_t first, std::size_t second) {
    throw BatchStopped(settings.SourceName + ":" + std::to_string(header.Line) +
                       ": the header names " + name + " twice, in column " +
                       std::to_string(first + 1) + " and in column " + std::to_string(second + 1) +
                       " (each column may stand once)");
}

ColumnLayout HeaderLayout(const CsvRecord& header, const BatchSettings& settings) {
    const IndexNames names = ShortNamesOf(settings.Profile);
    std::vector<std::optional<std::size_t>> found(names.size());
    ColumnLayout layout;
    layout.Scores.resize(names.size());
    for (std::size_t column = 0; column < header.FieldCount; ++column) {
        const std::string name = Lowered(Trimmed(header.Fields[column]));
        if (name == "id") {
            if (layout.Id) {
                NamedTwice(header, settings, "id", *layout.Id, column);
            }
            layout.Id = column;
        }
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (name == Lowered(names[i])) {
                if (found[i]) {
                    NamedTwice(header, settings, names[i], *found[i], column);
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
            layout.Scores[i] = *found[i];
        }
    }
    if (!missing.empty()) {
        std::string all;
        for (std::size_t i = 0; i < names.size(); ++i) {
            all += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
        }
        throw BatchStopped(settings.SourceName + ":" + std::to_string(header.Line) +
                           ": the header has no column " + missing + " (it needs " + all +
                           ", and may have id)");
    }
    return layout;
}

class BatchWriter {
public:
    explicit BatchWriter(const std::function<void(const std::string&)>& write) : m_write(write) {
        m_buffer.reserve(OutputChunk + OutputChunk / 4);
    }
    std::string& Buffer() { return m_buffer; }
    void LineEnded() {
        m_buffer += '\n';
        if (m_buffer.size() >= OutputChunk) {
            Flush();
        }
    }
    void Flush() {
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
              settings.Profile, settings.Style,
              settings.Format == BatchFormat::JsonLines ? JsonIndexFragment : CsvIndexFragment) {}

    // True when the row was scored.
    bool Row(const CsvRecord& record, const ColumnLayout& layout, char delimiter) {
        if (!record.Refusal.empty()) {
            Tell(record.Line, record.Refusal);
            return false;
        }
        const std::string id = layout.Id && *layout.Id < record.FieldCount
                                   ? record.Fields[*layout.Id]
                                   : std::to_string(record.Line);
        // JSON's strings are Unicode text: bytes that are not UTF-8 cannot be written as
        // one, and a replacement character would lose the id's own bytes.
        if (m_settings.Format == BatchFormat::JsonLines && !IsValidUtf8(id)) {
            Tell(record.Line, "column " + std::to_string(*layout.Id + 1) +
                                  " (id): the id is not UTF-8 text, which a JSON line cannot hold");
            return false;
        }
        std::vector<std::string>& texts = m_texts;
        texts.resize(layout.Scores.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t column = layout.Scores[i];
            texts[i] = column < record.FieldCount ? ScoreText(record.Fields[column], delimiter)
                                                  : std::string();
        }
        const auto checked =
            CheckCaseScores(texts, m_settings.Profile, m_settings.DecimalSeparator);
        if (const auto* fault = std::get_if<FieldFault>(&checked)) {
            const auto field = static_cast<std::size_t>(fault->Field);
            Tell(record.Line, "column " + std::to_string(layout.Scores[field] + 1) + " (" +
                                  m_settings.Profile.Indexes[field].ShortName +
                                  "): " + OneLineMessage(fault->Message));
            return false;
        }
        const CaseScorer::Scored& scored = m_scorer.Score(std::get<ScoreArray>(checked));
        for (const std::string& notice : scored.Notices) {
            Tell(record.Line, OneLineMessage(notice));
        }
        Write(id, scored);
        return true;
    }

private:
    void Tell(std::size_t line, const std::string& message) {
        m_errors << m_settings.ProgramName << ": " << m_settings.SourceName << ':' << line << ": "
                 << message << '\n';
    }

    void Write(const std::string& id, const CaseScorer::Scored& scored) {
        std::string& out = m_writer.Buffer();
        switch (m_settings.Format) {
            case BatchFormat::Csv:
                out += CsvField(id);
                for (const std::string* fragment : scored.Fragments) {
                    out += *fragment;
                }
                m_writer.LineEnded();
                break;
            case BatchFormat::JsonLines:
                out += "{\"id\":";
                out += JsonString(id);
                for (const std::string* fragment : scored.Fragments) {
                    out += *fragment;
                }
                out += '}';
                m_writer.LineEnded();
                break;
            case BatchFormat::Report: {
                const ReportInput input{
                    m_settings.Profile,         scored.Results, {}, {}, m_reportWritten,
                    m_settings.DecimalSeparator};
                for (const std::string& line : ResultsReportLines(input)) {
                    out += line;
                    m_writer.LineEnded();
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
    bool m_reportWritten = false;
};

}  // namespace

bool ScoreBatch(std::FILE* input, const BatchSettings& settings,
                const std::function<void(const std::string&)>& write, std::ostream& errors) {
    CsvRecordReader reader(input, settings.SourceName);
    const CsvRecord* first = reader.Next();
    if (first == nullptr) {
        throw BatchStopped(settings.SourceName + ": the file holds no cases (it is empty)");
    }
    if (!first->Refusal.empty()) {
        // The first row names the columns, or is the first case: without it no row's
        // columns are known.
        throw BatchStopped(settings.SourceName + ":" + std::to_string(first->Line) + ": " +
                           first->Refusal + "; the first row decides the columns");
    }
    const char delimiter = reader.Delimiter();
    const std::optional<ColumnLayout> headerless =
        HeaderlessLayout(*first, ShortNamesOf(settings.Profile), delimiter);
    const ColumnLayout layout = headerless ? *headerless : HeaderLayout(*first, settings);

    BatchWriter writer(write);
    if (settings.Format == BatchFormat::Csv) {
        writer.Buffer() += CsvHeader(ShortNamesOf(settings.Profile));
        writer.LineEnded();
    }
    BatchRun run(settings, writer, errors);
    bool allScored = true;
    if (headerless) {
        allScored = run.Row(*first, layout, delimiter);
    }
    try {
        while (const CsvRecord* record = reader.Next()) {
            allScored = run.Row(*record, layout, delimiter) && allScored;
        }
    } catch (const IoError&) {
        writer.Flush();  // the rows scored before the input failed go out, in order
        throw;
    }
    writer.Flush();
    return allScored;
}
