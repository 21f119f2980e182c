#pragma once
// Records of a CSV file as spreadsheet programs and R write it, read one line at a time
// through libcsv: RFC 4180 quoting, UTF-8 with or without a byte-order mark, LF or CR LF,
// and a comma, semicolon or tab as the delimiter, found from the first line. Empty lines
// are passed over. Memory stays that of the longest record.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct CsvRecord {
    std::size_t Line = 0;  // where the record starts, counting from 1
    std::vector<std::string> Fields;
    std::size_t FieldCount = 0;  // Fields beyond this are left-over storage
};

// Of tab, semicolon and comma, the one that stands most often outside quotes in the line;
// on a tie the tab, then the semicolon, since a decimal comma may stand beside either.
// A comma where none stands.
char DetectDelimiter(const std::string& line);

class CsvRecordReader {
public:
    // Reads from `input`, which stays the caller's; `sourceName` names it in errors.
    CsvRecordReader(std::FILE* input, std::string sourceName);
    ~CsvRecordReader();
    CsvRecordReader(const CsvRecordReader&) = delete;
    CsvRecordReader& operator=(const CsvRecordReader&) = delete;

    // The next record, valid until the next call; null at the end of the input. Throws
    // IoError when the input cannot be read.
    const CsvRecord* Next();

    char Delimiter() const { return m_delimiter; }

private:
    struct Parser;
    static void FieldEnded(void* text, std::size_t length, void* reader);
    static void RecordEnded(int terminator, void* reader);
    bool FeedLine();
    class IoError MalformedAt(std::size_t line) const;

    std::FILE* m_input;
    std::string m_sourceName;
    std::unique_ptr<Parser> m_parser;
    char m_delimiter = ',';
    bool m_delimiterKnown = false;
    bool m_ended = false;
    char* m_lineBuffer = nullptr;
    std::size_t m_lineCapacity = 0;
    std::size_t m_lineNumber = 0;
    std::size_t m_recordStart = 0;
    CsvRecord m_building;
    std::vector<CsvRecord> m_ready;  // records the last line completed
    std::size_t m_readyCount = 0;
    std::size_t m_served = 0;
};
