// The CSV reader on its own: the line each record starts on, whatever ends the lines; a row
// served as soon as its line has come; rows past the bounds refused, the reading going on
// after them; a failed read told with its cause, never taken for the end.
#include "batch/CsvRecords.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "TestData.h"
#include "platform/IoError.h"

namespace {

// A record as it came out: its line, and its fields or why it was refused.
struct Read {
    std::size_t line;
    std::vector<std::string> fields;
    std::string refusal;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& read, std::ostream* out) {
    *out << "line " << read.line << ": ";
    if (!read.refusal.empty()) {
        *out << "refused (" << read.refusal << ")";
    }
    for (const std::string& field : read.fields) {
        *out << '[' << (field.size() > 20 ? field.substr(0, 20) + "..." : field) << ']';
    }
}

Read asRead(const CsvRecord& record) {
    return {record.line,
            {record.fields.begin(),
             record.fields.begin() + static_cast<std::ptrdiff_t>(record.fieldCount)},
            record.refusal};
}

std::vector<Read> readAll(const std::string& bytes) {
    std::FILE* input = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    EXPECT_NE(input, nullptr);
    std::vector<Read> records;
    {
        CsvRecordReader reader(input, "in.csv");
        while (const CsvRecord* record = reader.next()) {
            records.push_back(asRead(*record));
        }
    }
    std::fclose(input);
    return records;
}

const std::string TooLong = "the row is longer than 1 MiB (1048576 bytes) and is not read";
const std::string TooWide = "the row has more than 16384 cells and is not read";

struct ReaderCase {
    const char* name;
    std::string input;
    std::vector<Read> records;
};

void expectRecords(const std::vector<ReaderCase>& cases) {
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAll(c.input), c.records);
    }
}

TEST(CsvRecordReader, CarriageReturnAloneEndsALineAsLineFeedAndCrLfDo) {
    expectRecords({
        {"line feeds", "a,b\nc,d\n", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        {"CR LF", "a,b\r\nc,d\r\n", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        {"CR alone", "a,b\rc,d\r", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        {"CR alone, the last line without one",
         "a;b\rc;d",
         {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        {"blank lines of each kind are counted and passed over",
         "a,b\r\r\n\n\rc,d",
         {{1, {"a", "b"}, ""}, {5, {"c", "d"}, ""}}},
        {"a byte-order mark before a first line ended by CR",
         "\xEF\xBB\xBF"
         "a\tb\rc\td\r",
         {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        {"line breaks inside quotes are the field's, as written, and counted",
         "\"x\ry\",1\r\"p\r\nq\",2\r\"s\nt\",3\rz,4",
         {{1, {"x\ry", "1"}, ""},
          {3, {"p\r\nq", "2"}, ""},
          {5, {"s\nt", "3"}, ""},
          {7, {"z", "4"}, ""}}},
    });
}

// A row ended by CR alone comes out before anything after its line is read: the reader
// never waits for a line feed that may not come, nor holds the rows before it.
TEST(CsvRecordReader, ServesARowAsSoonAsItsLineHasCome) {
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    // Reading past what has come fails at once instead of waiting.
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    std::FILE* input = fdopen(ends[1], "r");
    ASSERT_NE(input, nullptr);
    const auto send = [&](const std::string& bytes) {
        ASSERT_EQ(::write(ends[0], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    {
        CsvRecordReader reader(input, "standard input");
        send("id,VCI\rA,100\r");
        const CsvRecord* header = reader.next();
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(asRead(*header), (Read{1, {"id", "VCI"}, ""}));
        const CsvRecord* first = reader.next();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(asRead(*first), (Read{2, {"A", "100"}, ""}));
        // The line feed of a CR LF that was parted from its CR on the way.
        send("\nB,85\r\n");
        ::close(ends[0]);
        const CsvRecord* second = reader.next();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(asRead(*second), (Read{3, {"B", "85"}, ""}));
        EXPECT_EQ(reader.next(), nullptr);
    }
    std::fclose(input);
}

TEST(CsvRecordReader, RowsPastTheBoundsAreRefusedAndTheReadingGoesOn) {
    const std::string longest = std::string(MaxRowBytes - 2, 'x') + ",1";
    const std::string overlong = std::string(MaxRowBytes - 1, 'x') + ",1";
    std::string widest = "c";
    std::string overwide = "c";
    for (std::size_t i = 1; i < MaxRowCells; ++i) {
        widest += ",c";
    }
    overwide = widest + ",c";
    const std::string half(MaxRowBytes / 2, 'q');
    const std::string quotedLines = joined({"\"", half, "\n", half, "\n\"\",\"\"x\",1"});
    std::vector<std::string> widestCells(MaxRowCells, "c");
    expectRecords({
        {"a row of the bound is read",
         joined({"a,b\n", longest, "\nc,d\n"}),
         {{1, {"a", "b"}, ""},
          {2, {std::string(MaxRowBytes - 2, 'x'), "1"}, ""},
          {3, {"c", "d"}, ""}}},
        {"one byte more is refused",
         joined({"a,b\n", overlong, "\nc,d\n"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}, {3, {"c", "d"}, ""}}},
        {"ended by CR alone",
         joined({"a,b\r", overlong, "\rc,d\r"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}, {3, {"c", "d"}, ""}}},
        {"ended by CR LF",
         joined({"a,b\r\n", overlong, "\r\nc,d\r\n"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}, {3, {"c", "d"}, ""}}},
        {"the first line", joined({overlong, "\na,b\n"}), {{1, {}, TooLong}, {2, {"a", "b"}, ""}}},
        {"at the end, without a line break",
         joined({"a,b\n", overlong}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}}},
        {"a quoted field over lines, each short, passed over to its closing quote",
         joined({"a,b\nc,", quotedLines, "\nd,e\n"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}, {5, {"d", "e"}, ""}}},
        {"a line of nothing but delimiters",
         joined({"a,b\n", std::string(3 * MaxRowBytes, ','), "\nc,d\n"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooLong}, {3, {"c", "d"}, ""}}},
        {"as many cells as the bound are read",
         joined({"a,b\n", widest, "\nc,d\n"}),
         {{1, {"a", "b"}, ""}, {2, widestCells, ""}, {3, {"c", "d"}, ""}}},
        {"one cell more is refused",
         joined({"a,b\n", overwide, "\nc,d\n"}),
         {{1, {"a", "b"}, ""}, {2, {}, TooWide}, {3, {"c", "d"}, ""}}},
    });
}

TEST(CsvRecordReader, AFailedReadIsToldWithItsCauseAfterTheRowsBeforeIt) {
    // A connection reset with rows still to come: the peer closed with bytes it had not read.
    std::array<int, 2> ends{};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0);
    ASSERT_EQ(::write(ends[1], "?", 1), 1);
    const std::string rows = "a,b\nc,d\n";
    ASSERT_EQ(::write(ends[0], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
    ::close(ends[0]);
    std::FILE* input = fdopen(ends[1], "r");
    ASSERT_NE(input, nullptr);
    {
        CsvRecordReader reader(input, "standard input");
        std::vector<Read> records;
        try {
            while (const CsvRecord* record = reader.next()) {
                records.push_back(asRead(*record));
            }
            ADD_FAILURE() << "the reset was taken for the end of the input";
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), "Cannot read standard input: Connection reset by peer");
        }
        EXPECT_EQ(records, (std::vector<Read>{{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}));
    }
    std::fclose(input);
}

}  // namespace
