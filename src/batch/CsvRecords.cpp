#include "batch/CsvRecords.h"

#include <csv.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "platform/IoError.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// How the files a spreadsheet saves begin when they are not text: a zip archive (.xlsx,
// .ods), a compound document (.xls); and UTF-16's byte-order marks, little and big endian.
constexpr std::string_view ZipSignature = "PK\x03\x04";
constexpr std::string_view CompoundDocumentSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view Utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view Utf16BigEndianMark = "\xFE\xFF";
constexpr std::size_t PieceBytes = std::size_t{1} << 16;  // read from the input at most at a time
constexpr unsigned char ParserOptions = CSV_STRICT | CSV_STRICT_FINI;
// libcsv's parser states (its own numbering, which it does not export): between records,
// and inside a field that has begun.
constexpr int RowNotBegun = 0;
constexpr int FieldBegun = 2;
// What libcsv adds to its buffer for a field each time it runs out (its own default is 128
// bytes): a field of the longest row grows it 16 times, not 8,192, each a copy where the
// allocator cannot grow a block in place.
constexpr std::size_t ParserBufferStep = std::size_t{1} << 16;
// Bytes a cell's text keeps allocated for the rows after it: a longer allocation is given
// back when a shorter text follows, so that one row of long cells does not leave every cell
// holding that much for the rest of the file. Ids and scores fit many times over.
constexpr std::size_t KeptCellCapacity = 256;

// Only blanks are trimmed around unquoted fields: a tab may be the delimiter.
int isBlank(unsigned char c) {
    return c == ' ' ? 1 : 0;
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

// A line of columns parted by blanks alone, as a text export writes them: no delimiter
// outside quotes, and a blank outside quotes between two other characters. Blanks around a
// lone field, and inside quotes, are not parting.
bool partedByBlanksAlone(std::string_view line) {
    bool quoted = false;
    bool textBefore = false;
    bool blankAfterText = false;
    bool parted = false;
    for (const char c : line) {
        if (!quoted && (c == ',' || c == ';' || c == '\t')) {
            return false;
        }
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == ' ' && !quoted) {
            blankAfterText = textBefore;
        } else if (!isLineBreak(c)) {
            parted = parted || blankAfterText;
            textBefore = true;
        }
    }
    return parted;
}

std::string utf16Fault(const std::string& sourceName) {
    return sourceName + ": the file is UTF-16 text; save it as UTF-8";
}

std::size_t quotesIn(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '"'));
}

}  // namespace

struct CsvRecordReader::Parser {
    csv_parser state{};
};

char detectDelimiter(const std::string& line) {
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
    : m_input(input),
      m_sourceName(std::move(sourceName)),
      m_parser(std::make_unique<Parser>()),
      m_piece(std::make_unique_for_overwrite<char[]>(PieceBytes)) {
    // Strict: a quote inside an unquoted field or after a closing quote, and a quoted field
    // still open at the end, stop the reading instead of silently joining later rows.
    if (csv_init(&m_parser->state, ParserOptions) != 0) {
        throw outOfMemoryAt(0);
    }
    csv_set_space_func(&m_parser->state, isBlank);
    csv_set_blk_size(&m_parser->state, ParserBufferStep);
    // A file, or text in memory, has the rest of its bytes at hand; a pipe, a socket or a
    // terminal may make a read wait for the next line.
    struct stat status {};
    const int descriptor = fileno(m_input);
    m_mayWait = descriptor != -1 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode));
}

CsvRecordReader::~CsvRecordReader() {
    csv_free(&m_parser->state);
}

// The callbacks run inside libcsv, which is C: nothing may be thrown through it, so a
// failed allocation is noted and told once the parser has returned.
void CsvRecordReader::fieldEnded(void* text, std::size_t length, void* reader) noexcept {
    auto& self = *static_cast<CsvRecordReader*>(reader);
    CsvRecord& record = self.m_building;
    if (self.m_outOfMemory || self.m_tooManyCells) {
        return;
    }
    if (record.fieldCount == MaxRowCells) {
        self.m_tooManyCells = true;
        return;
    }
    try {
        if (record.fieldCount == record.fields.size()) {
            record.fields.emplace_back();
        }
        std::string& field = record.fields[record.fieldCount++];
        const char* bytes = text == nullptr ? "" : static_cast<const char*>(text);
        if (field.capacity() > KeptCellCapacity && length <= KeptCellCapacity) {
            std::string(bytes, length).swap(field);
        } else {
            field.assign(bytes, length);
        }
    } catch (const std::bad_alloc&) {
        self.m_outOfMemory = true;
    }
}

void CsvRecordReader::recordEnded(int /*terminator*/, void* reader) noexcept {
    auto& self = *static_cast<CsvRecordReader*>(reader);
    if (self.m_outOfMemory) {
        return;
    }
    try {
        CsvRecord& ready = self.readySlot();
        std::swap(ready, self.m_building);
        ready.line = self.m_recordStart;
        ready.refusal.clear();
        if (self.m_tooManyCells) {
            ready.fieldCount = 0;
            ready.refusal =
                "the row has more than " + std::to_string(MaxRowCells) + " cells and is not read";
        }
    } catch (const std::bad_alloc&) {
        self.m_outOfMemory = true;
    }
    self.m_building.fieldCount = 0;
    self.m_tooManyCells = false;
}

CsvRecord& CsvRecordReader::readySlot() {
    if (m_readyCount == m_ready.size()) {
        m_ready.emplace_back();
    }
    return m_ready[m_readyCount++];
}

IoError CsvRecordReader::malformedAt(std::size_t line) const {
    return IoError("Cannot read " + m_sourceName + ": line " + std::to_string(line) +
                   ": the quotes are not closed or stand inside a field (a quote in a quoted "
                   "field is written twice)");
}

IoError CsvRecordReader::outOfMemoryAt(std::size_t line) const {
    return IoError("Cannot read " + m_sourceName + ": " +
                   (line == 0 ? std::string() : "line " + std::to_string(line) + ": ") +
                   "out of memory");
}

void CsvRecordReader::resetParser() {
    csv_free(&m_parser->state);
    if (csv_init(&m_parser->state, ParserOptions) != 0) {
        throw outOfMemoryAt(m_lineNumber);
    }
    csv_set_space_func(&m_parser->state, isBlank);
    csv_set_blk_size(&m_parser->state, ParserBufferStep);
    csv_set_delim(&m_parser->state, static_cast<unsigned char>(m_delimiter));
}

bool CsvRecordReader::refill() {
    // A read that failed after some bytes came: they were used first, and now its cause.
    if (m_pendingReadError != 0) {
        throw IoError("Cannot read " + m_sourceName + ": " + std::strerror(m_pendingReadError));
    }
    char* const piece = m_piece.get();
    std::size_t read = 0;
    int c = 0;
    errno = 0;
    if (m_mayWait) {
        // Up to the next line break: a row that comes through a pipe is served as soon as
        // its line has come, without waiting for a whole piece that may come much later.
        while (read < PieceBytes && (c = getc_unlocked(m_input)) != EOF) {
            piece[read++] = static_cast<char>(c);
            if (c == '\n' || c == '\r') {
                break;
            }
        }
    } else {
        read = std::fread(piece, 1, PieceBytes, m_input);
        c = read < PieceBytes ? EOF : 0;
    }
    if (c == EOF && std::ferror(m_input) != 0) {
        m_pendingReadError = errno != 0 ? errno : EIO;
        if (read == 0) {
            throw IoError("Cannot read " + m_sourceName + ": " + std::strerror(m_pendingReadError));
        }
    }
    m_piecePosition = 0;
    m_pieceEnd = read;
    m_nextLineFeed = NotSearched;
    m_nextCarriageReturn = NotSearched;
    return read > 0;
}

void CsvRecordReader::parse(const char* bytes, std::size_t length) {
    const std::size_t parsed =
        csv_parse(&m_parser->state, bytes, length, fieldEnded, recordEnded, this);
    const int status = csv_error(&m_parser->state);
    if (m_outOfMemory || (parsed != length && status != CSV_EPARSE)) {
        throw outOfMemoryAt(m_lineNumber);  // CSV_ENOMEM: its buffer could not grow
    }
    if (parsed != length) {
        throw malformedAt(m_lineNumber);
    }
}

void CsvRecordReader::checkInputStart(std::string_view start) const {
    if (start.starts_with(ZipSignature) || start.starts_with(CompoundDocumentSignature)) {
        throw NotCsvText(m_sourceName + ": this is a spreadsheet workbook (" +
                         (start.starts_with(ZipSignature) ? "zip: .xlsx or .ods" : ".xls") +
                         "), not CSV; save the sheet as CSV (UTF-8)");
    }
    if (start.starts_with(Utf16LittleEndianMark) || start.starts_with(Utf16BigEndianMark)) {
        throw NotCsvText(utf16Fault(m_sourceName));
    }
}

void CsvRecordReader::feedFirstLine() {
    std::string_view line = m_firstLine;
    if (m_lineNumber == 1 && line.starts_with(ByteOrderMark)) {
        line.remove_prefix(ByteOrderMark.size());
    }
    // UTF-16 without a byte-order mark: each ASCII character's other byte is 0.
    if (line.find('\0') != std::string_view::npos) {
        throw NotCsvText(utf16Fault(m_sourceName));
    }
    if (line.find_first_not_of("\r\n") != std::string_view::npos) {
        if (partedByBlanksAlone(line)) {
            throw NotCsvText(m_sourceName + ":" + std::to_string(m_lineNumber) + ": " +
                             std::string(NoDelimiterFault));
        }
        m_delimiter = detectDelimiter(std::string(line));
        csv_set_delim(&m_parser->state, static_cast<unsigned char>(m_delimiter));
        m_delimiterKnown = true;
    }
    parse(line.data(), line.size());
    std::string().swap(m_firstLine);
}

std::size_t CsvRecordReader::nextLineBreak() {
    // Where the next line feed and the next carriage return stand, each found once and kept
    // until the reading passes it: a file of one kind of break is not searched again for
    // the other at every line.
    const char* const piece = m_piece.get();
    const auto found = [&](std::size_t& next, char c) {
        if (next < m_piecePosition || next == NotSearched) {
            const void* at = std::memchr(piece + m_piecePosition, c, m_pieceEnd - m_piecePosition);
            next = at == nullptr ? m_pieceEnd
                                 : static_cast<std::size_t>(static_cast<const char*>(at) - piece);
        }
        return next;
    };
    return std::min(found(m_nextLineFeed, '\n'), found(m_nextCarriageReturn, '\r'));
}

void CsvRecordReader::feedLinePiece() {
    const char* const begin = m_piece.get() + m_piecePosition;
    const char* const end = m_piece.get() + m_pieceEnd;
    if (m_afterCarriageReturn) {
        m_afterCarriageReturn = false;
        if (*begin == '\n') {
            // CR LF: one line break. Inside quotes the line feed is the field's, as written;
            // between rows the parser passes over it.
            ++m_piecePosition;
            parse(begin, 1);
            return;
        }
    }
    if (m_lineNumber == 0) {
        checkInputStart(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    }
    if (m_atLineStart) {
        m_atLineStart = false;
        ++m_lineNumber;
        if (m_parser->state.pstate == RowNotBegun) {
            m_recordStart = m_lineNumber;
            m_rowBytes = 0;
        }
    }
    const char* const lineEnd = m_piece.get() + nextLineBreak();
    const bool ended = lineEnd != end;
    const auto text = static_cast<std::size_t>(lineEnd - begin);
    if (m_rowBytes + text > MaxRowBytes) {
        const bool insideQuotes =
            m_delimiterKnown ? m_parser->state.pstate == FieldBegun && m_parser->state.quoted != 0
                             : quotesIn(m_firstLine) % 2 == 1;
        refuse("the row is longer than 1 MiB (" + std::to_string(MaxRowBytes) +
                   " bytes) and is not read",
               insideQuotes);
        return;
    }
    const std::size_t length = text + (ended ? 1 : 0);
    m_rowBytes += length;
    m_piecePosition += length;
    if (ended) {
        m_atLineStart = true;
        m_afterCarriageReturn = *lineEnd == '\r';
    }
    if (m_delimiterKnown) {
        parse(begin, length);
        return;
    }
    // The delimiter is found from the whole first line before any of it is parsed.
    m_firstLine.append(begin, length);
    if (ended) {
        feedFirstLine();
    }
}

void CsvRecordReader::refuse(std::string why, bool insideQuotes) {
    CsvRecord& refused = readySlot();
    refused.line = m_recordStart;
    refused.fieldCount = 0;
    refused.refusal = std::move(why);
    m_building.fieldCount = 0;
    m_tooManyCells = false;
    std::string().swap(m_firstLine);
    resetParser();
    m_skipping = true;
    m_skipInsideQuotes = insideQuotes;
}

void CsvRecordReader::skipRefusedRow() {
    // To the line break that ends the row: the first outside quotes. Quotes are only
    // counted, as RFC 4180's doubled quote inside a quoted field leaves the count even.
    const char* const piece = m_piece.get();
    while (m_piecePosition < m_pieceEnd) {
        const char c = piece[m_piecePosition++];
        if (m_afterCarriageReturn) {
            m_afterCarriageReturn = false;
            if (c == '\n') {
                continue;
            }
        }
        if (m_atLineStart) {
            m_atLineStart = false;
            ++m_lineNumber;
        }
        if (c == '"') {
            m_skipInsideQuotes = !m_skipInsideQuotes;
        } else if (isLineBreak(c)) {
            m_atLineStart = true;
            m_afterCarriageReturn = c == '\r';
            if (!m_skipInsideQuotes) {
                m_skipping = false;
                return;
            }
        }
    }
}

void CsvRecordReader::finish() {
    m_ended = true;
    if (m_skipping) {
        return;  // the refused row ran to the end of the input
    }
    if (!m_delimiterKnown && !m_firstLine.empty()) {
        feedFirstLine();  // a first line without a line break
    }
    // A last record without a line break, or an open quote at the end.
    if (csv_fini(&m_parser->state, fieldEnded, recordEnded, this) != 0) {
        if (csv_error(&m_parser->state) != CSV_EPARSE) {
            throw outOfMemoryAt(m_lineNumber);
        }
        throw malformedAt(m_recordStart);
    }
    if (m_outOfMemory) {
        throw outOfMemoryAt(m_lineNumber);
    }
}

void CsvRecordReader::advance() {
    if (m_piecePosition == m_pieceEnd && !refill()) {
        finish();
    } else if (m_skipping) {
        skipRefusedRow();
    } else {
        feedLinePiece();
    }
}

const CsvRecord* CsvRecordReader::next() {
    try {
        while (m_served == m_readyCount) {
            m_served = 0;
            m_readyCount = 0;
            if (m_ended) {
                return nullptr;
            }
            advance();
        }
    } catch (const std::bad_alloc&) {
        throw outOfMemoryAt(m_lineNumber);
    }
    return &m_ready[m_served++];
}
