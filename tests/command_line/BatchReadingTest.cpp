// The command line where its streams, its input or its memory fail it: started with
// standard input, output or error closed; a read that fails part-way, or for want of
// memory; lines ended by CR alone; rows past the reader's bounds; "-" named for the output;
// notes that hold text-direction marks or bytes that are no UTF-8.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLineRun.h"
#include "FileTools.h"
#include "SpawnedProgram.h"
#include "TestData.h"

namespace {

const std::string Hint = "; see 'tolvane --help'\n";
const std::string Header = "id,VCI,POI,WMI,PSI,FSIQ\n";
const std::string RowA = "A,100,85,115,70,130\n";
const std::string RowB = "B,100,85,115,70,130\n";
const std::string BadRow = "X,100,85,x,70,130\n";
const std::string Earlier = "earlier results\n";

class BatchReading : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = pathOf(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string pathOf(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    std::string folder() const { return m_dir.path().toStdString(); }
    QStringList folderEntries() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // What the program writes for a file of these rows when nothing goes wrong: the
    // reference the failing runs are held to.
    static CommandLineRun referenceRun(const std::string& rows) {
        return runProgram(Tolvane, {"--batch", "-"}, Header + rows);
    }
    QTemporaryDir m_dir;
};

// With a descriptor closed, the files the program opens take no standard number: its row
// messages never land in the output file, nor its output in a file it reads.
TEST_F(BatchReading, ClosedStandardDescriptorsTakeNoFileOfTheProgram) {
    const std::string mixed = write("mixed.csv", Header + RowA + BadRow + RowB);
    const CommandLineRun fromFile =
        runProgram(Tolvane, {"--batch", "mixed.csv"}, {}, withoutDisplay(), m_dir.path());
    ASSERT_EQ(fromFile.status, 1);
    ASSERT_NE(fromFile.err, "");
    const std::string clean = fromFile.out;
    const struct {
        const char* name;
        std::vector<int> closed;
        std::vector<std::string> args;
        std::string input;  // on standard input, when it is open
        std::string out;    // expected, when standard output is open
        std::string err;    // expected, when standard error is open
        std::string file;   // expected in out.csv
        int status;
    } rows[] = {
        {"standard input closed: it reads as empty",
         {0},
         {"--batch", "-", "--output", "out.csv"},
         {},
         "",
         "tolvane: standard input: the file holds no cases (it is empty)\n",
         Earlier,
         2},
        {"standard output closed: the output goes nowhere, the rows' faults are told",
         {1},
         {"--batch", "mixed.csv"},
         {},
         "",
         fromFile.err,
         Earlier,
         1},
        {"standard error closed: the faults go nowhere, the output file holds the output",
         {2},
         {"--batch", "-", "--output", "out.csv"},
         Header + RowA + BadRow + RowB,
         "",
         "",
         clean,
         1},
        {"standard output and error closed, as reported",
         {1, 2},
         {"--batch", "mixed.csv", "--output", "out.csv"},
         {},
         "",
         "",
         clean,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write("out.csv", Earlier);
        SpawnedProgram program(Tolvane, row.args,
                               {.closed = row.closed, .input = -1, .folder = folder()});
        if (!row.input.empty()) {
            program.write(row.input);
        }
        const CommandLineRun run = program.finish();
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(readBack(pathOf("out.csv")), row.file);
    }
    EXPECT_EQ(folderEntries(), QStringList({"mixed.csv", "out.csv"}));
}

// A read that fails is an error with its cause (status 2), never the end of the file: the
// output file is not written and an earlier one stays. Rows before the failure still go to
// standard output.
TEST_F(BatchReading, AFailedReadStopsWithItsCauseAndWritesNoOutputFile) {
    const std::string output = pathOf("out.csv");

    // Part-way through: the connection the rows come on is reset (its other end closed with
    // bytes it had not read).
    {
        write("out.csv", Earlier);
        std::array<int, 2> ends{};
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()), 0);
        ASSERT_EQ(::write(ends[1], "?", 1), 1);
        SpawnedProgram program(Tolvane, {"--batch", "-", "--output", output},
                               {.closed = {}, .input = ends[1], .folder = {}});
        ::close(ends[1]);
        const std::string rows = Header + RowA + RowB;
        ASSERT_EQ(::write(ends[0], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        ::close(ends[0]);
        const CommandLineRun run = program.finish();
        EXPECT_EQ(run.err, "tolvane: Cannot read standard input: Connection reset by peer.\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(readBack(output), Earlier);
    }
    // At once: a file the system cannot read (the program's own memory from address 0).
    {
        write("out.csv", Earlier);
        const CommandLineRun run =
            runProgram(Tolvane, {"--batch", "/proc/self/mem", "--output", output});
        EXPECT_EQ(run.err, "tolvane: Cannot read /proc/self/mem: Input/output error.\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(readBack(output), Earlier);
    }
#ifndef __SANITIZE_ADDRESS__
    // For want of memory: the program's address space held to what it has taken when it
    // waits for its input, and half a megabyte more, too little for a row of a megabyte
    // (within the reader's bound). Not in a build with AddressSanitizer, whose allocator
    // ends the program on a failed allocation (and maps memory for itself on the way)
    // instead of failing it as the C library does: the program's own answer never shows.
    {
        write("out.csv", Earlier);
        SpawnedProgram program(Tolvane, {"--batch", "-", "--output", output}, {});
        ASSERT_TRUE(program.waitUntilReadingInput());
        const long taken = program.addressSpaceKiB();
        ASSERT_GT(taken, 0);
        ASSERT_TRUE(program.limitAddressSpace(taken + 512));
        const std::string megabyteRow =
            joined({"P", std::string(1000000, '7'), ",100,85,115,70,130\n"});
        program.write(Header + RowA + megabyteRow + RowB);
        const CommandLineRun run = program.finish();
        EXPECT_EQ(run.err, "tolvane: Cannot read standard input: line 3: out of memory.\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(readBack(output), Earlier);
    }
#endif
}

// CR alone ends a line as LF and CR LF do: the same line numbers in the messages, the same
// ids where the file has none.
TEST_F(BatchReading, CarriageReturnsEndLinesAsLineFeedsDo) {
    const std::string withLineFeeds =
        "VCI,POI,WMI,PSI,FSIQ\n100,85,115,70,130\n100,85,x,70,130\n\n100,85,115,70,130\n";
    write("in.csv", withLineFeeds);
    const CommandLineRun lineFeeds =
        runProgram(Tolvane, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path());
    EXPECT_EQ(lineFeeds.status, 1);
    EXPECT_EQ(std::regex_replace(lineFeeds.out, std::regex(",.*"), ""), "id\n2\n5\n");
    EXPECT_EQ(lineFeeds.err.substr(0, 36), "tolvane: in.csv:3: column 3 (WMI): I");
    for (const char* ending : {"\r\n", "\r"}) {
        SCOPED_TRACE(ending == std::string("\r") ? "CR" : "CR LF");
        write("in.csv", std::regex_replace(withLineFeeds, std::regex("\n"), ending));
        const CommandLineRun run =
            runProgram(Tolvane, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path());
        EXPECT_EQ(run.out, lineFeeds.out);
        EXPECT_EQ(run.err, lineFeeds.err);
        EXPECT_EQ(run.status, lineFeeds.status);
    }
}

// A row longer than a megabyte, or with more cells than a spreadsheet's sheet, is refused
// with its line and the bound; the rows after it are scored.
TEST_F(BatchReading, RowsPastTheBoundsAreRefusedWithTheirLineAndTheReadingGoesOn) {
    const CommandLineRun reference = referenceRun(RowA + RowB);
    ASSERT_EQ(reference.status, 0);
    std::string wide = "W";
    for (int i = 0; i < 16384; ++i) {
        wide += ",100";
    }
    const struct {
        const char* name;
        std::string input;
        std::string out;
        std::string err;
        int status;
    } rows[] = {
        {"a line longer than a megabyte",
         joined({Header, RowA, "P", std::string(1 << 20, '7'), ",100,85,115,70,130\n", RowB}),
         reference.out,
         "tolvane: in.csv:3: the row is longer than 1 MiB (1048576 bytes) and is not read\n", 1},
        {"ten megabytes of commas", joined({Header, RowA, std::string(10 << 20, ','), "\n", RowB}),
         reference.out,
         "tolvane: in.csv:3: the row is longer than 1 MiB (1048576 bytes) and is not read\n", 1},
        {"a quoted id over many short lines",
         joined({Header, RowA, "\"P", std::string(600000, '\n'), std::string(600000, '7'),
                 "\",100,85,115,70,130\n", RowB}),
         reference.out,
         "tolvane: in.csv:3: the row is longer than 1 MiB (1048576 bytes) and is not read\n", 1},
        {"more cells than a sheet has", joined({Header, RowA, wide, "\n", RowB}), reference.out,
         "tolvane: in.csv:3: the row has more than 16384 cells and is not read\n", 1},
        {"the first line, which decides the columns",
         joined({std::string((1 << 20) + 1, 'x'), "\n", RowA}), "",
         "tolvane: in.csv:1: the row is longer than 1 MiB (1048576 bytes) and is not read; the "
         "first row decides the columns\n",
         2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        write("in.csv", row.input);
        const CommandLineRun run =
            runProgram(Tolvane, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path());
        EXPECT_EQ(run.out, row.out);
        // The row refused between the two scored ones is counted in the summary.
        EXPECT_EQ(run.err, row.status == 1 ? row.err +
                                                 "tolvane: scored 2 of 3 cases; 1 row refused, "
                                                 "the first at line 3\n"
                                           : row.err);
        EXPECT_EQ(run.status, row.status);
    }
}

// "-" for --output (and --pdf) is standard output, as "-" for --batch is standard input:
// the bytes the file would get, and no file named "-".
TEST_F(BatchReading, DashForTheOutputIsStandardOutput) {
    const std::string cases = write("in.csv", Header + RowA + RowB);
    const std::vector<std::vector<std::string>> writes = {
        {"--batch", cases},
        {"--batch", cases, "--format", "jsonl"},
        {"--batch", cases, "--format", "report"},
        {"--scores", "100,85,115,70,130", "--notes", "seen on Tuesday"},
    };
    for (const std::vector<std::string>& args : writes) {
        SCOPED_TRACE(args[0] + " " + args.back());
        std::vector<std::string> toFile = args;
        toFile.insert(toFile.end(), {"--output", pathOf("file.out")});
        const CommandLineRun file = runProgram(Tolvane, toFile);
        ASSERT_EQ(file.status, 0) << file.err;
        std::vector<std::string> toDash = args;
        toDash.insert(toDash.end(), {"--output", "-"});
        const CommandLineRun dash = runProgram(Tolvane, toDash, {}, withoutDisplay(), m_dir.path());
        EXPECT_EQ(dash.out, readBack(pathOf("file.out")));
        EXPECT_EQ(dash.err, "");
        EXPECT_EQ(dash.status, 0);
    }
    const CommandLineRun pdf = runProgram(Tolvane, {"--scores", "100,85,115,70,130", "--pdf", "-"},
                                          {}, withoutDisplay(), m_dir.path());
    EXPECT_EQ(pdf.out.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.out.find("%%EOF"), std::string::npos);
    EXPECT_EQ(pdf.status, 0);
    const CommandLineRun both =
        runProgram(Tolvane, {"--scores", "100,85,115,70,130", "--output", "-", "--pdf", "-"}, {},
                   withoutDisplay(), m_dir.path());
    EXPECT_EQ(both.out, "");
    EXPECT_EQ(both.err, "tolvane: --output and --pdf cannot both write standard output" + Hint);
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(folderEntries(), QStringList({"file.out", "in.csv"}));
}

// The text-direction marks are refused as the other text-direction characters are, and
// bytes that are no UTF-8 are refused instead of becoming U+FFFD.
TEST(CommandLineNotes, RefuseTextDirectionMarksAndBytesThatAreNoUtf8) {
    const std::string scores = "100,85,115,70,130";
    const std::string direction =
        "tolvane: the notes may not hold control or text-direction characters" + Hint;
    const std::string notUtf8 = "tolvane: the notes are not valid UTF-8 text" + Hint;
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        int status;
    } rows[] = {
        {"left-to-right mark", {"--notes", "seen\u200E on Tuesday"}, direction, 2},
        {"right-to-left mark", {"--notes", "\u200Fseen on Tuesday"}, direction, 2},
        {"Arabic letter mark", {"--notes", "seen on Tuesday\u061C"}, direction, 2},
        {"a Latin-1 byte", {"--notes", "caf\xE9"}, notUtf8, 2},
        {"a Latin-1 byte after =", {"--notes=caf\xE9"}, notUtf8, 2},
        {"a sequence cut short", {"--notes", "price \xE2\x82"}, notUtf8, 2},
        {"an encoded surrogate", {"--notes", "\xED\xA0\x80"}, notUtf8, 2},
        {"UTF-8 with a replacement character typed as such",
         {"--notes", "caf\u00E9 \uFFFD"},
         "",
         0},
    };
    QTemporaryDir folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> args = {"--scores", scores};
        args.insert(args.end(), row.args.begin(), row.args.end());
        SpawnedProgram program(Tolvane, args,
                               {.closed = {}, .input = -1, .folder = folder.path().toStdString()});
        const CommandLineRun run = program.finish();
        EXPECT_EQ(run.err, row.err);
        EXPECT_EQ(run.status, row.status);
    }
}

}  // namespace
