#pragma once
// Records of a CSV file as spreadsheet programs and R write it, read through libcsv: RFC 4180
// quoting, UTF-8 with or without a byte-order mark, lines ended by LF, CR LF or CR alone, and
// a comma, semicolon or tab as the delimiter, found from the first line. Empty lines are
// passed over. The input is read in pieces of a bounded size and no row is held beyond the
// bounds below, so memory stays the same whatever the file's lines hold.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The longest row read: its bytes from its first line's start to its end, line breaks inside
// quotes included. A longer row is refused, and reading goes on after it.
constexpr std::size_t MaxRowBytes = std::size_t{1} << 20;  // 1 MiB
// The most cells a row may have: as many columns as a spreadsheet's sheet holds (16,384 in
// Excel and LibreOffice). A row with more is refused.
constexpr std::size_t MaxRowCells = 16384;

// Input that is not CSV text, found where the reading starts: a spreadsheet's workbook, UTF-16
// text, or a first line whose columns are parted by blanks. The message names the input, says
// what it is and what to do ("in.csv: the file is UTF-16 text; save it as UTF-8").
class NotCsvText : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Told of a first line that parts no columns where the rows need more than one.
constexpr std::string_view NoDelimiterFault =
    "the first line has no comma, semicolon or tab; the columns of a CSV file are parted by one "
    "of them";

struct CsvRecord {
    std::size_t line = 0;  // where the record starts, counting from 1
    std::vector<std::string> fields;
    std::size_t fieldCount = 0;  // Fields beyond this are left-over storage
    // Why the row was not read (longer than MaxRowBytes, more than MaxRowCells cells), or
    // empty; a refused row has no fields.
    std::string refusal;
};

// Of tab, semicolon and comma, the one that stands most often outside quotes in the line;
// on a tie the tab, then the semicolon, since a decimal comma may stand beside either.
// A comma where none stands.
char detectDelimiter(const std::string& line);

class CsvRecordReader {
public:
    // Reads from `input`, which stays the caller's; `sourceName` names it in errors.
    CsvRecordReader(std::FILE* input, std::string sourceName);
    ~CsvRecordReader();
    CsvRecordReader(const CsvRecordReader&) = delete;
    CsvRecordReader& operator=(const CsvRecordReader&) = delete;

    // The next record, valid until the next call; null at the end of the input. Throws
    // IoError when the input cannot be read (its cause, out of memory included) or its
    // quotes are malformed: never an end of the input that did not come. Throws NotCsvText
    // before the first record when the input is not CSV text.
    const CsvRecord* next();

    char delimiter() const { return m_delimiter; }

private:
    struct Parser;
    static void fieldEnded(void* text, std::size_t length, void* reader) noexcept;
    static void recordEnded(int terminator, void* reader) noexcept;
    void advance();
    bool refill();
    std::size_t nextLineBreak();
    void feedLinePiece();
    void checkInputStart(std::string_view start) const;
    void feedFirstLine();
    void parse(const char* bytes, std::size_t length);
    void finish();
    void refuse(std::string why, bool insideQuotes);
    void skipRefusedRow();
    void resetParser();
    CsvRecord& readySlot();
    class IoError malformedAt(std::size_t line) const;
    class IoError outOfMemoryAt(std::size_t line) const;

    std::FILE* m_input;
    std::string m_sourceName;
    std::unique_ptr<Parser> m_parser;
    char m_delimiter = ',';
    bool m_delimiterKnown = false;
    bool m_ended = false;

    // The input's bytes, a piece at a time.
    std::unique_ptr<char[]> m_piece;
    std::size_t m_piecePosition = 0;
    std::size_t m_pieceEnd = 0;
    int m_pendingReadError = 0;  // errno of a failed read, told once its bytes are used
    bool m_mayWait = true;       // a read may wait for more to come (a pipe, not a file)
    static constexpr std::size_t NotSearched = static_cast<std::size_t>(-1);
    std::size_t m_nextLineFeed = NotSearched;  // in the piece, or its end when none is left
    std::size_t m_nextCarriageReturn = NotSearched;

    std::size_t m_lineNumber = 0;
    bool m_atLineStart = true;
    bool m_afterCarriageReturn = false;  // a line feed next ends no line: CR LF is one break
    std::string m_firstLine;             // until the delimiter is known
    std::size_t m_recordStart = 0;
    std::size_t m_rowBytes = 0;
    bool m_tooManyCells = false;
    bool m_outOfMemory = false;  // an allocation in a parser callback failed
    bool m_skipping = false;     // passing over the rest of a refused row
    bool m_skipInsideQuotes = false;

    CsvRecord m_building;
    std::vector<CsvRecord> m_ready;  // records the last piece completed
    std::size_t m_readyCount = 0;
    std::size_t m_served = 0;
};
