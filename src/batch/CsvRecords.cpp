#include "batch/CsvRecords.h"

#include <csv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/IoError.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr int RowNotBegun = 0;  // libcsv's parser state between records

// Only blanks are trimmed around unquoted fields: a tab may be the delimiter.
int IsBlank(unsigned char c) {
    return c == ' ' ? 1 : 0;
}

}  // namespace

struct CsvRecordReader::Parser {
    csv_parser State{};
};

char DetectDelimiter(const std::string& line) {
    std::size_t tabs = 0;
    std::size_t semicolons = 0;
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            tabs += c == '\t' ? 1 : 0;
            semicolons += c == ';' ? 1 : 0;
            commas += c == ',' ? 1 : 0;
        }
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas) {
        return '\t';
    }
    if (semicolons > 0 && semicolons >= commas) {
        return ';';
    }
    return ',';
}

CsvRecordReader::CsvRecordReader(std::FILE* input, std::string sourceName)
    : m_input(input), m_sourceName(std::move(sourceName)), m_parser(std::make_unique<Parser>()) {
    // Strict: a quote inside an unquoted field or after a closing quote, and a quoted field
    // still open at the end, stop the reading instead of silently joining later rows.
    if (csv_init(&m_parser->State, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        throw IoError("Cannot read " + m_sourceName + ": out of memory");
    }
    csv_set_space_func(&m_parser->State, IsBlank);
}

CsvRecordReader::~CsvRecordReader() {
    csv_free(&m_parser->State);
    std::free(m_lineBuffer);  // NOLINT(cppcoreguidelines-no-malloc): getline's buffer
}

void CsvRecordReader::FieldEnded(void* text, std::size_t length, void* reader) {
    auto& self = *static_cast<CsvRecordReader*>(reader);
    CsvRecord& record = self.m_building;
    if (record.FieldCount == record.Fields.size()) {
        record.Fields.emplace_back();
    }
    std::string& field = record.Fields[record.FieldCount++];
    if (text == nullptr) {
        field.clear();
    } else {
        field.assign(static_cast<const char*>(text), length);
    }
}

void CsvRecordReader::RecordEnded(int /*terminator*/, void* reader) {
    auto& self = *static_cast<CsvRecordReader*>(reader);
    if (self.m_readyCount == self.m_ready.size()) {
        self.m_ready.emplace_back();
    }
    CsvRecord& ready = self.m_ready[self.m_readyCount++];
    std::swap(ready, self.m_building);
    ready.Line = self.m_recordStart;
    self.m_building.FieldCount = 0;
}

IoError CsvRecordReader::MalformedAt(std::size_t line) const {
    return IoError("Cannot read " + m_sourceName + ": line " + std::to_string(line) +
                   ": the quotes are not closed or stand inside a field (a quote in a quoted "
                   "field is written twice)");
}

bool CsvRecordReader::FeedLine() {
    errno = 0;
    const ssize_t length = ::getline(&m_lineBuffer, &m_lineCapacity, m_input);
    if (length < 0) {
        if (std::ferror(m_input) != 0) {
            throw IoError("Cannot read " + m_sourceName + ": " +
                          std::strerror(errno != 0 ? errno : EIO));
        }
        return false;
    }
    ++m_lineNumber;
    std::string_view line(m_lineBuffer, static_cast<std::size_t>(length));
    if (m_lineNumber == 1 && line.starts_with(ByteOrderMark)) {
        line.remove_prefix(ByteOrderMark.size());
    }
    if (!m_delimiterKnown && line.find_first_not_of("\r\n") != std::string_view::npos) {
        m_delimiter = DetectDelimiter(std::string(line));
        csv_set_delim(&m_parser->State, static_cast<unsigned char>(m_delimiter));
        m_delimiterKnown = true;
    }
    if (m_parser->State.pstate == RowNotBegun) {
        m_recordStart = m_lineNumber;
    }
    if (csv_parse(&m_parser->State, line.data(), line.size(), FieldEnded, RecordEnded, this) !=
        line.size()) {
        throw MalformedAt(m_lineNumber);
    }
    return true;
}

const CsvRecord* CsvRecordReader::Next() {
    while (m_served == m_readyCount) {
        m_served = 0;
        m_readyCount = 0;
        if (m_ended) {
            return nullptr;
        }
        if (!FeedLine()) {
            m_ended = true;
            // A last record without a line break, or an open quote at the end.
            if (csv_fini(&m_parser->State, FieldEnded, RecordEnded, this) != 0) {
                throw MalformedAt(m_recordStart);
            }
        }
    }
    return &m_ready[m_served++];
}
