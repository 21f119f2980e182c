// Both programs' command line, run as a user runs it: each input layout, each kind of bad
// row, the options and their misuse, and the exit statuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLineRun.h"
#include "FileTools.h"
#include "ReportLines.h"
#include "RunTool.h"
#include "TestData.h"
#include "platform/NumberFormat.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "scoring/ProfileFile.h"
#include "scoring/ScoreComputation.h"
#include "scoring/Utf8Characters.h"

namespace {

std::string trimmed(const std::string& text) {
    return text.substr(text.find_first_not_of('\n'), text.find_last_not_of('\n') + 1);
}

// The worked example (scores 100, 85, 115, 70, 130), each index's score, limits and ranks
// as the report prints them.
const std::string WorkedExample =
    "100,94,106,50.00,34.75,65.25,85,77,93,15.87,6.44,31.51,115,108,122,84.13,69.84,93.06,"
    "70,60,80,2.28,0.37,9.32,130,126,134,97.72,95.75,98.86";

// Six columns are made for each index, in the order of WorkedExample: the score, its two limits,
// its rank, then the ranks of the two limits. For VCI this appends
// ",VCI,VCI_lower,VCI_upper,VCI_pr,VCI_lower_pr,VCI_upper_pr", which stands over
// 100,94,106,50.00,34.75,65.25. Five names thus give the id and 30 columns. A change in the order
// of the suffixes has to go with the same change in WorkedExample, or names and numbers no longer
// match.
std::string header(const std::vector<std::string>& names) {
    std::string header = "id";
    for (const std::string& name : names) {
        for (const char* suffix : {"", "_lower", "_upper", "_pr", "_lower_pr", "_upper_pr"}) {
            header += "," + name + suffix;
        }
    }
    // The line break belongs to the header, so an expected output is made by appending rows to it
    // directly. Tests that need the bare names cut it off again.
    return header + "\n";
}
// The two programs differ in the name of the second index, POI here and PRI in the other, so each
// needs its own expected header.
const std::string TolvaneHeader = header({"VCI", "POI", "WMI", "PSI", "FSIQ"});
const std::string MerrowinHeader = header({"VCI", "PRI", "WMI", "PSI", "FSIQ"});

// The message the worksheet's box shows when Compute meets these scores, on one line.
std::string worksheetMessage(const ScaleProfile& profile, const std::vector<std::string>& texts) {
    const auto validated = validateScoreFields(texts, profile, '.');
    // A mere expectation lets the function go on when the scores turn out valid. The check is
    // therefore made again below before std::get, which would throw without a fault to get; the
    // empty message returned then makes the caller's comparison fail as well.
    EXPECT_TRUE(std::holds_alternative<FieldFault>(validated));
    const std::string message = std::holds_alternative<FieldFault>(validated)
                                    ? std::get<FieldFault>(validated).message
                                    : "";
    // The message may spread over several lines, while the programs give each fault one line on
    // standard error. A run of line breaks becomes a single space, so "a\n\nb" is expected as "a
    // b".
    return std::regex_replace(message, std::regex("\n+"), " ");
}

// Gives each test a folder of its own, which QTemporaryDir removes with its contents when the
// fixture is destroyed. Tests can therefore reuse names such as in.csv without meeting each
// other's files.
class CommandLineFiles : public ::testing::Test {
protected:
    // Puts the bytes into the test's folder and returns the full path. Binary mode keeps CR LF,
    // byte-order marks and NUL bytes as given. The stream is a temporary that is closed at the end
    // of its statement, so the content is on file before a program is started on it. Writing to a
    // name again replaces the earlier content.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Only forms the path; the file need not exist, which the tests use both for outputs still to
    // be written and for a file that is meant to be absent.
    std::string path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    QTemporaryDir m_dir;
};

// The text as UTF-16, little or big endian: each ASCII character's other byte is 0.
std::string utf16(const std::string& text, bool littleEndian) {
    std::string bytes;
    for (const char c : text) {
        // The braces list two characters, so the string keeps its zero byte; built from a C string
        // it would end there. For 'A' the result is 41 00 in little endian and 00 41 in big
        // endian, and the whole text comes out twice as long. This works for ASCII alone, since
        // the other byte is always taken as zero.
        bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
    }
    return bytes;
}

// The common end of the messages about bytes that are not UTF-8. It closes the line, so a further
// expected message can be appended at once.
const std::string SaveAsUtf8 = "; save the file as UTF-8 (CSV UTF-8 in a spreadsheet's Save As)\n";
// Starts with the colon and the line number, to be appended to "tolvane: in.csv". The cases that
// use it are files whose first line holds no delimiter, whether the columns are parted by blanks
// or there is just one column.
const std::string NoDelimiter =
    ":1: the first line has no comma, semicolon or tab; the columns of a CSV file are parted by "
    "one of them\n";

// One input file and all that the program must answer to it. The status follows a rule throughout
// the table: 0 when no row was refused, 1 when rows were refused but the file was read to its end,
// 2 when the file as a whole was given up. A file that stops part-way, as at an open quote, ends
// with 2 although the rows before it have been written to standard output.
struct BatchCase {
    const char* name;
    std::string program;
    std::string input;  // the file's bytes
    std::string out;    // expected standard output
    std::string err;    // expected standard error
    int status;
};

TEST_F(CommandLineFiles, BatchLayoutsAndBadRows) {
    const ScaleProfile& t = tolvaneProfile();
    // A FieldFault carries one message, so where a row has several faults the expected text is
    // built once for each, with the earlier gaps filled by valid scores: the row "few,100,85" is
    // asked first with WMI empty, then with WMI 115 and PSI empty, then with just FSIQ empty. The
    // workbook inputs give their length, 8 and 10 bytes, because they hold zero bytes at which a
    // plain C string would end.
    const std::vector<BatchCase> cases = {
        {"comma, header", Tolvane, "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"semicolon, header", Tolvane, "id;VCI;POI;WMI;PSI;FSIQ\nA;100;85;115;70;130\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"tab, header", Tolvane, "id\tVCI\tPOI\tWMI\tPSI\tFSIQ\nA\t100\t85\t115\t70\t130\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"byte-order mark and CR LF", Tolvane,
         "\xEF\xBB\xBFid,VCI,POI,WMI,PSI,FSIQ\r\nA,100,85,115,70,130\r\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"last line without a line break", Tolvane, "VCI,POI,WMI,PSI,FSIQ\n100,85,115,70,130",
         TolvaneHeader + "2," + WorkedExample + "\n", "", 0},
        {"quoted fields, a comma and a quote in the id", Tolvane,
         "\"id\",\"VCI\",\"POI\",\"WMI\",\"PSI\",\"FSIQ\"\n"
         "\"Smith, J. \"\"Jo\"\"\",\"100\",\"85\",\"115\",\"70\",\"130\"\n",
         TolvaneHeader + "\"Smith, J. \"\"Jo\"\"\"," + WorkedExample + "\n", "", 0},
        {"a line break inside quotes: the next row's line counts it", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\n\"two\nlines\",100,85,115,70,130\nB,100,85,x,70,130\n",
         TolvaneHeader + "\"two\nlines\"," + WorkedExample + "\n",
         "tolvane: in.csv:4: column 4 (WMI): " +
             worksheetMessage(t, {"100", "85", "x", "70", "130"}) +
             "\ntolvane: scored 1 of 2 cases; 1 row refused, the first at line 4\n",
         1},
        {"header in another order, any case, other columns ignored", Tolvane,
         "FSIQ,note,psi,Wmi,poi,vci,ID\n130,seen,70,115,85,100,A\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"header without id: the line number stands for it", Tolvane,
         "VCI,POI,WMI,PSI,FSIQ\n100,85,115,70,130\n\n100,85,115,70,130\n",
         TolvaneHeader + "2," + WorkedExample + "\n4," + WorkedExample + "\n", "", 0},
        {"headerless, five scores", Tolvane, "100,85,115,70,130\n100,85,115,70,130\n",
         TolvaneHeader + "1," + WorkedExample + "\n2," + WorkedExample + "\n", "", 0},
        {"headerless, a number as id", Tolvane, "17,100,85,115,70,130\n",
         TolvaneHeader + "17," + WorkedExample + "\n", "", 0},
        {"headerless, a text as id", Tolvane, "P-17;100;85;115;70;130\n",
         TolvaneHeader + "P-17," + WorkedExample + "\n", "", 0},
        {"MERROWIN's second index", Merrowin, "id,VCI,PRI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n",
         MerrowinHeader + "A," + WorkedExample + "\n", "", 0},
        {"each kind of bad row, the others still scored", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\n"
         "empty,100,85,,70,130\n"
         "malformed,100,8x5,115,70,130\n"
         "range,100,85,115,70,156\n"
         "few,100,85\n"
         "good,100,85,115,70,130\n",
         TolvaneHeader + "good," + WorkedExample + "\n",
         "tolvane: in.csv:2: column 4 (WMI): " +
             worksheetMessage(t, {"100", "85", "", "70", "130"}) +
             "\ntolvane: in.csv:3: column 3 (POI): " +
             worksheetMessage(t, {"100", "8x5", "115", "70", "130"}) +
             "\ntolvane: in.csv:4: column 6 (FSIQ): " +
             worksheetMessage(t, {"100", "85", "115", "70", "156"}) +
             "\ntolvane: in.csv:5: column 4 (WMI): " +
             worksheetMessage(t, {"100", "85", "", "", ""}) +
             "\ntolvane: in.csv:5: column 5 (PSI): " +
             worksheetMessage(t, {"100", "85", "115", "", ""}) +
             "\ntolvane: in.csv:5: column 6 (FSIQ): " +
             worksheetMessage(t, {"100", "85", "115", "70", ""}) +
             "\ntolvane: scored 1 of 5 cases; 4 rows refused, the first at line 2\n",
         1},
        {"a score longer than the six characters a field takes, told with its field and text",
         Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\n"
         "long,100,85,115.125,70,130\n"
         "earlier,1x,85,115.125,70,130\n"
         "padded, 100 ,85,  115  ,70,130\n",
         TolvaneHeader + "padded," + WorkedExample + "\n",
         "tolvane: in.csv:2: column 4 (WMI): INPUT ERROR (  Working Memory Index score:  115.125  "
         ") Maximum length of input is 6 characters.\n"
         "tolvane: in.csv:3: column 2 (VCI): " +
             worksheetMessage(t, {"1x", "85", "115.125", "70", "130"}) +
             "\ntolvane: in.csv:3: column 4 (WMI): INPUT ERROR (  Working Memory Index score:  "
             "115.125  ) Maximum length of input is 6 characters.\n"
             "tolvane: scored 1 of 3 cases; 2 rows refused, the first at line 2\n",
         1},
        {"a decimal comma is a malformed score where the comma parts the fields", Tolvane,
         "100,85,115,70,130\n\"100,5\",85,115,70,130\n",
         TolvaneHeader + "1," + WorkedExample + "\n",
         "tolvane: in.csv:2: column 1 (VCI): " +
             worksheetMessage(t, {"100,5", "85", "115", "70", "130"}) +
             "\ntolvane: scored 1 of 2 cases; 1 row refused, the first at line 2\n",
         1},
        {"empty file", Tolvane, "", "", "tolvane: in.csv: the file holds no cases (it is empty)\n",
         2},
        {"blank lines only", Tolvane, "\n\r\n\n", "",
         "tolvane: in.csv: the file holds no cases (it is empty)\n", 2},
        {"header only", Tolvane, "id,VCI,POI,WMI,PSI,FSIQ\n", TolvaneHeader, "", 0},
        {"headerless, a bad first row is a case", Tolvane,
         "A,100,85,115,70,1e2\nB,100,85,115,70,130\n", TolvaneHeader + "B," + WorkedExample + "\n",
         "tolvane: in.csv:1: column 6 (FSIQ): " +
             worksheetMessage(t, {"100", "85", "115", "70", "1e2"}) +
             "\ntolvane: scored 1 of 2 cases; 1 row refused, the first at line 1\n",
         1},
        {"blank rows as spreadsheets write them are passed over", Tolvane,
         ";;;;;\nid;VCI;POI;WMI;PSI;FSIQ\n;;;;;\nA;100;85;115;70;130\n ; ;\t;\"\";;\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"a row with more cells than the header", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130,9\nB,100,85,115,70,130\n",
         TolvaneHeader + "B," + WorkedExample + "\n",
         "tolvane: in.csv:2: the row has 7 cells, more than the header's 6\n"
         "tolvane: scored 1 of 2 cases; 1 row refused, the first at line 2\n",
         1},
        {"headerless rows of another count than the first's", Tolvane,
         "17,100,85,115,70,130\n100,85,115,70,130\n18,100,85,115,70,130,1\n",
         TolvaneHeader + "17," + WorkedExample + "\n",
         "tolvane: in.csv:2: the row has 5 cells; each row of this file, which has no header, "
         "holds an id and 5 scores (6 cells)\n"
         "tolvane: in.csv:3: the row has 7 cells; each row of this file, which has no header, "
         "holds an id and 5 scores (6 cells)\n"
         "tolvane: scored 1 of 3 cases; 2 rows refused, the first at line 2\n",
         1},
        {"a headerless first row of neither five nor six cells", Tolvane, "100,85,115,70,130,1,2\n",
         "",
         "tolvane: in.csv:1: the first row has 7 cells and no header; without one, each row "
         "holds 5 scores or an id and 5 scores (6 cells)\n",
         2},
        {"a header that names none of the columns", Tolvane, "Name,Verbal\nA,100\n", "",
         "tolvane: in.csv:1: the header has no column VCI, POI, WMI, PSI, FSIQ (it needs VCI, POI, "
         "WMI, PSI and FSIQ, and may have id)\n",
         2},
        {"a quote inside a field stops the reading at its line", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n\"B \\\"x\\\"\",100,85,115,70,130\n"
         "C,100,85,115,70,130\n",
         TolvaneHeader + "A," + WorkedExample + "\n",
         "tolvane: Cannot read in.csv: line 3: the quotes are not closed or stand inside a field "
         "(a quote in a quoted field is written twice).\n",
         2},
        {"a quote left open stops the reading at its line", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n\"B,100,85,115,70,130\nC,100,85,115,70,"
         "130\n",
         TolvaneHeader + "A," + WorkedExample + "\n",
         "tolvane: Cannot read in.csv: line 3: the quotes are not closed or stand inside a field "
         "(a quote in a quoted field is written twice).\n",
         2},
        {"blanks and tabs around header names and scores alike are the file's layout", Tolvane,
         "id, VCI\t,\tPOI,WMI,PSI,FSIQ\nA,\t100\t,85, 115 ,\t70,\"\t130 \"\n",
         TolvaneHeader + "A," + WorkedExample + "\n", "", 0},
        {"a header naming an index twice, in any case", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ,vci\nA,100,85,115,70,130,99\n", "",
         "tolvane: in.csv:1: the header names VCI twice, in column 2 and in column 7 (each "
         "column may stand once)\n",
         2},
        {"a header naming id twice", Tolvane, "ID,VCI,POI,WMI,PSI,FSIQ,id\nA,100,85,115,70,130,B\n",
         "",
         "tolvane: in.csv:1: the header names id twice, in column 1 and in column 7 (each column "
         "may stand once)\n",
         2},
        {"header without all five indexes", Tolvane, "id,VCI,POI,WMI,PSI\nA,100,85,115,70\n", "",
         "tolvane: in.csv:1: the header has no column FSIQ (it needs VCI, POI, WMI, PSI and FSIQ, "
         "and may have id)\n",
         2},
        {"a Latin-1 id: its row refused with the byte, the others scored", Tolvane,
         "id,VCI,POI,WMI,PSI,FSIQ\nJos\xE9,100,85,115,70,130\nB,100,85,115,70,130\n",
         TolvaneHeader + "B," + WorkedExample + "\n",
         "tolvane: in.csv:2: the row is not UTF-8 text (byte 0xE9 in column 1)" + SaveAsUtf8 +
             "tolvane: scored 1 of 2 cases; 1 row refused, the first at line 2\n",
         1},
        {"headerless, a Latin-1 id in the first row and a Latin-1 byte in a long score", Tolvane,
         "Jos\xE9;100;85;115;70;130\nB;100;85;115.12\xB0;70;130\nC;100;85;115;70;130\n",
         TolvaneHeader + "C," + WorkedExample + "\n",
         "tolvane: in.csv:1: the row is not UTF-8 text (byte 0xE9 in column 1)" + SaveAsUtf8 +
             "tolvane: in.csv:2: the row is not UTF-8 text (byte 0xB0 in column 4)" + SaveAsUtf8 +
             "tolvane: scored 1 of 3 cases; 2 rows refused, the first at line 1\n",
         1},
        {"a Latin-1 header stops the file", Tolvane,
         "id,Pr\xE9nom,VCI,POI,WMI,PSI,FSIQ\nA,Jos\xE9,100,85,115,70,130\n", "",
         "tolvane: in.csv:1: the header is not UTF-8 text (byte 0xE9 in column 2)" + SaveAsUtf8, 2},
        {"UTF-16, little endian with its byte-order mark", Tolvane,
         "\xFF\xFE" + utf16("id,VCI,POI,WMI,PSI,FSIQ\r\nA,100,85,115,70,130\r\n", true), "",
         "tolvane: in.csv: the file is UTF-16 text; save it as UTF-8\n", 2},
        {"UTF-16, big endian without a byte-order mark", Tolvane,
         utf16("id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n", false), "",
         "tolvane: in.csv: the file is UTF-16 text; save it as UTF-8\n", 2},
        {"a workbook saved as .xlsx or .ods (a zip archive)", Tolvane,
         std::string("PK\x03\x04\x14\0\x06\0", 8), "",
         "tolvane: in.csv: this is a spreadsheet workbook (zip: .xlsx or .ods), not CSV; save the "
         "sheet as CSV (UTF-8)\n",
         2},
        {"a workbook saved as .xls", Tolvane,
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10), "",
         "tolvane: in.csv: this is a spreadsheet workbook (.xls), not CSV; save the sheet as CSV "
         "(UTF-8)\n",
         2},
        {"columns parted by blanks", Tolvane, "id VCI POI WMI PSI FSIQ\nA 100 85 115 70 130\n", "",
         "tolvane: in.csv" + NoDelimiter, 2},
        {"quoted columns parted by blanks", Tolvane,
         "\"id\" \"VCI\" \"POI\" \"WMI\" \"PSI\" \"FSIQ\"\n\"A\" 100 85 115 70 130\n", "",
         "tolvane: in.csv" + NoDelimiter, 2},
        {"a lone column where each case takes five", Tolvane, "VCI\n100\n", "",
         "tolvane: in.csv" + NoDelimiter, 2},
    };
    // All cases share one file name in one folder, each overwriting the input of the case before.
    // A case added to the table must therefore not count on anything left by an earlier one.
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        write("in.csv", c.input);
        // The program is started inside the test's folder and given the bare name, so its messages
        // say "in.csv" and the expected texts need not contain the temporary path.
        const CommandLineRun run =
            runProgram(c.program, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path());
        // Expectations rather than assertions, so that one failing case does not keep the rest of
        // the table from running; the trace above tells which case a failure belongs to.
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
        // Holds for the inputs with Latin-1 or UTF-16 bytes too: a refused row must not pass its
        // raw bytes on to either stream. The message names such a byte in digits, as in "byte
        // 0xE9".
        EXPECT_TRUE(isValidUtf8(run.out));
        EXPECT_TRUE(isValidUtf8(run.err));
    }
}

// The same five scores are read once with points and commas between the fields, then with decimal
// commas and another delimiter. The results must be equal byte by byte, which shows that "100,5"
// was taken as 100.5 and not as two fields or a fault.
TEST_F(CommandLineFiles, DecimalCommaReadsAsThePointWhereTheCommaDoesNotPartTheFields) {
    const std::string withPoints = "id,VCI,POI,WMI,PSI,FSIQ\nA,100.5,85.4,115,70.5,129.9\n";
    const CommandLineRun reference = runProgram(Tolvane, {"--batch", "-"}, withPoints);
    ASSERT_EQ(reference.status, 0) << reference.err;
    // Makes sure that the decimals count at all. If they were dropped on reading, both ways of
    // writing them could still agree with each other and the comparison below would prove nothing.
    EXPECT_NE(reference.out, TolvaneHeader + "A," + WorkedExample + "\n");
    for (const char* delimiter : {";", "\t"}) {
        SCOPED_TRACE(delimiter == std::string(";") ? "semicolon" : "tab");
        std::string withCommas = "id;VCI;POI;WMI;PSI;FSIQ\nA;100,5;85,4;115;70,5;129,9\n";
        // Only the semicolons are exchanged, so the decimal commas stay as they are. In the first
        // round this replaces each semicolon by itself and leaves the text unchanged.
        std::replace(withCommas.begin(), withCommas.end(), ';', delimiter[0]);
        const CommandLineRun run = runProgram(Tolvane, {"--batch", "-"}, withCommas);
        EXPECT_EQ(run.out, reference.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

TEST_F(CommandLineFiles, StandardInputAndAnUnreadableFile) {
    // The five cells have no header above them, and the x must not turn the row into one: it is
    // case 1, refused in column 4, which is PSI since no id comes first. The output header is
    // still printed although no case was scored, and the messages name the source "standard input"
    // instead of a file.
    const CommandLineRun piped = runProgram(Tolvane, {"--batch", "-"}, "100,85,115,x,130\n");
    EXPECT_EQ(piped.out, TolvaneHeader);
    EXPECT_EQ(piped.err, "tolvane: standard input:1: column 4 (PSI): " +
                             worksheetMessage(tolvaneProfile(), {"100", "85", "115", "x", "130"}) +
                             "\ntolvane: scored 0 of 1 case; 1 row refused, the first at line 1\n");
    EXPECT_EQ(piped.status, 1);

    // A file that cannot be opened ends with status 2 and leaves standard output empty, without
    // even the header, unlike a file that was read and had its rows refused.
    const CommandLineRun missing = runProgram(Tolvane, {"--batch", path("absent.csv")});
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              "tolvane: Cannot open " + path("absent.csv") + ": No such file or directory.\n");
    EXPECT_EQ(missing.status, 2);

    // A folder is reported as "Cannot read", not "Cannot open", with the system's own reason after
    // the path.
    const CommandLineRun folder = runProgram(Tolvane, {"--batch", m_dir.path().toStdString()});
    EXPECT_EQ(folder.out, "");
    EXPECT_EQ(folder.err,
              "tolvane: Cannot read " + m_dir.path().toStdString() + ": Is a directory.\n");
    EXPECT_EQ(folder.status, 2);
}

// One call of the program with its arguments and the answer expected on both streams. Standard
// error is compared in full in each case, so a stray warning printed there fails the test too.
struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // expected standard output, or its first line when `outStarts`
    // Set for the help text alone, of which the table fixes just the first line; its other lines
    // may change without touching this test.
    bool outStarts;
    std::string err;
    int status;
};

// Two kinds of failure are kept apart. A command line used wrongly ends with status 2 and points
// to the help, while well-formed options whose scores fail, or a window that cannot open, end with
// status 1 and no such hint. An empty score is of the second kind: "100,,115,70,130" still has
// five places, whereas "100,5,85,115,70,130" has six and is a misuse.
TEST(CommandLineOptions, HelpVersionScoresAndMisuse) {
    const std::string hint = "; see 'tolvane --help'\n";
    const std::string golden = readFixture("tolvane_worked_example.txt");
    // The limits are tested one step beyond: 251 characters of notes against the 250 allowed, and
    // 85.1255 with seven characters against six for a score. The programs run without a display,
    // so "-style" gets as far as the attempt to open a window, which fails with a message, while
    // "--frobnicate" is refused as unknown before that.
    const std::vector<OptionCase> cases = {
        {"--help", {"--help"}, "Usage: tolvane\n", true, "", 0},
        {"-h", {"-h"}, "Usage: tolvane\n", true, "", 0},
        {"--version", {"--version"}, "tolvane 1.0\n", false, "", 0},
        {"--print-profile, the profile as read, every key stated",
         {"--print-profile"},
         profileFileText(tolvaneProfile()),
         false,
         "",
         0},
        {"--scores, the worked example", {"--scores", "100,85,115,70,130"}, golden, false, "", 0},
        {"--scores=, spaces ignored as the worksheet ignores them",
         {"--scores=100, 85 ,115,70,130"},
         golden,
         false,
         "",
         0},
        {"--scores with a failing score",
         {"--scores", "100,85,115,70,200"},
         "",
         false,
         "tolvane: " + worksheetMessage(tolvaneProfile(), {"100", "85", "115", "70", "200"}) + "\n",
         1},
        {"--scores with a minus zero, out of range as in the worksheet",
         {"--scores", "-0.0,85,115,70,130"},
         "",
         false,
         "tolvane: " + worksheetMessage(tolvaneProfile(), {"-0.0", "85", "115", "70", "130"}) +
             "\n",
         1},
        {"--scores with four scores",
         {"--scores", "100,85,115,70"},
         "",
         false,
         "tolvane: --scores takes five scores, 4 given" + hint,
         2},
        {"--scores with six scores, as decimal commas make them",
         {"--scores", "100,5,85,115,70,130"},
         "",
         false,
         "tolvane: --scores takes five scores, 6 given (commas part the scores: a decimal takes a "
         "point, as in 100.5)" +
             hint,
         2},
        {"--scores with a score empty",
         {"--scores", "100,,115,70,130"},
         "",
         false,
         "tolvane: " + worksheetMessage(tolvaneProfile(), {"100", "", "115", "70", "130"}) + "\n",
         1},
        {"--scores with a score longer than a field's six characters",
         {"--scores", "100,85.1255,115,70,130"},
         "",
         false,
         "tolvane: INPUT ERROR (  Perceptual Organization Index score:  85.1255  ) Maximum length "
         "of input is 6 characters.\n",
         1},
        {"the toolkit's own option opens the window, here without a display",
         {"-style", "Fusion"},
         "",
         false,
         "TOLVANE: no display to open a window on (DISPLAY is not set); start it from a "
         "desktop session.\n",
         1},
        {"notes with a text-direction override, which the worksheet's notes drop",
         {"--scores", "100,85,115,70,130", "--notes", "evil\u202Eexe.txt"},
         "",
         false,
         "tolvane: the notes may not hold control or text-direction characters" + hint,
         2},
        {"notes with an escape character",
         {"--scores", "100,85,115,70,130", "--notes", "a\x1b[31mb"},
         "",
         false,
         "tolvane: the notes may not hold control or text-direction characters" + hint,
         2},
        {"notes longer than the worksheet's",
         {"--scores", "100,85,115,70,130", "--notes", std::string(251, 'n')},
         "",
         false,
         "tolvane: the notes hold at most 250 characters, as the worksheet's do" + hint,
         2},
        {"an option of neither this command line nor the toolkit's spelling, without a display",
         {"--frobnicate"},
         "",
         false,
         "tolvane: Unknown option 'frobnicate'" + hint,
         2},
        {"a value missing",
         {"--batch"},
         "",
         false,
         "tolvane: Missing value after '--batch'" + hint,
         2},
        {"an argument that is no option",
         {"cases.csv"},
         "",
         false,
         "tolvane: unexpected argument 'cases.csv'" + hint,
         2},
        {"--scores and --batch",
         {"--scores", "100,85,115,70,130", "--batch", "-"},
         "",
         false,
         "tolvane: --scores and --batch cannot be given together" + hint,
         2},
        {"neither", {"--unrounded"}, "", false, "tolvane: give --scores or --batch" + hint, 2},
        {"an unknown format",
         {"--batch", "-", "--format", "xml"},
         "",
         false,
         "tolvane: unknown format 'xml' (csv, jsonl or report)" + hint,
         2},
        {"--pdf with --batch in csv",
         {"--batch", "-", "--pdf", "a.pdf", "--format", "csv"},
         "",
         false,
         "tolvane: --pdf with --batch is for the reports (--format report)" + hint,
         2},
        {"--notes with --batch in jsonl",
         {"--batch", "-", "--notes", "seen", "--format", "jsonl"},
         "",
         false,
         "tolvane: --notes with --batch is for the reports (--format report)" + hint,
         2},
        {"an option twice",
         {"--batch", "-", "--format", "csv", "--format", "jsonl"},
         "",
         false,
         "tolvane: option '--format' given more than once" + hint,
         2},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineRun run = runProgram(Tolvane, c.args);
        if (c.outStarts) {
            // When the program prints less than the expected start, substr gives back the shorter
            // text and the comparison fails in the ordinary way; starting from 0 it cannot throw.
            EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
        } else {
            EXPECT_EQ(run.out, c.out);
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

// A line or paragraph separator in the notes is the line break the worksheet's notes make
// of it; a character outside the Basic Multilingual Plane counts once.
// With a display the toolkit is asked which options are its own: a first argument it does
// not take is refused as the command line refuses an unknown option, before any window. The
// offscreen platform takes "-reverse" and "-style" but not the X11 "-nograb".
TEST(CommandLineOptions, AFirstOptionTheToolkitDoesNotTakeIsRefused) {
    // The helper has removed QT_QPA_PLATFORM, so the platform must be set after it. The offscreen
    // platform lets the toolkit start on a machine without a screen, which is needed here because
    // the toolkit itself decides which options it knows.
    QProcessEnvironment offscreen = withoutDisplay();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The first argument decides in each case. "--frobnicate" is named although another option
    // follows it, and "-nograb" is refused although the "-style Fusion" after it would be
    // accepted. The message shows the option without its dashes, whether one or two were given.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"two dashes", {"--frobnicate", "--reverse"}, "tolvane: Unknown option 'frobnicate'"},
        {"one dash and a word", {"-frobnicate"}, "tolvane: Unknown option 'frobnicate'"},
        {"an X11 option off X11",
         {"-nograb", "-style", "Fusion"},
         "tolvane: Unknown option 'nograb'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Home, data and runtime folders all point to a new empty folder for each case, so
        // settings of the user who runs the tests have no influence and nothing is written into
        // their home. The folder lasts until the end of the round, after the program has finished.
        QTemporaryDir home;
        offscreen.insert(QStringLiteral("HOME"), home.path());
        offscreen.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        offscreen.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        const CommandLineRun run = runProgram(Tolvane, c.args, {}, offscreen, home.path());
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err + "; see 'tolvane --help'\n");
        EXPECT_EQ(run.status, 2);
    }
}

// An id goes into JSON Lines as JSON text: control characters by JSON's escapes, and an id
// whose bytes are not UTF-8, which no JSON string can hold, refused with its row, as it is
// from the CSV output.
TEST_F(CommandLineFiles, JsonLinesIdsAreJsonText) {
    // Collects the part of the JSON objects that follows the id, by pairing the CSV header's names
    // with the worked example's values: ,"VCI":100,"VCI_lower":94 and so on. The numbers stand
    // without quotes and keep their CSV text, so 50.00 stays 50.00.
    std::string members;
    {
        // Drops the three characters of "id," at the front and the line break at the end, hence a
        // length smaller by 4. With the line break left in, the last name would carry it into the
        // expected JSON.
        std::istringstream header(TolvaneHeader.substr(3, TolvaneHeader.size() - 4));
        std::istringstream row(WorkedExample);
        std::string name;
        std::string value;
        while (std::getline(header, name, ',') && std::getline(row, value, ',')) {
            members += ",\"" + name + "\":" + value;
        }
    }
    const std::string in = write("in.csv",
                                 "id,VCI,POI,WMI,PSI,FSIQ\n"
                                 "\xFF\xFE"
                                 "A,100,85,115,70,130\n"
                                 "\"a\x01"
                                 "b\tc\x1F\x7F\",100,85,115,70,130\n"
                                 "caf\xC3\xA9 \xE2\x80\xA8,100,85,115,70,130\n");
    const CommandLineRun json = runProgram(Tolvane, {"--batch", in, "--format", "jsonl"});
    EXPECT_EQ(json.out, "{\"id\":\"a\\u0001b\\u0009c\\u001f\x7F\"" + members +
                            "}\n{\"id\":\"caf\xC3\xA9 \xE2\x80\xA8\"" + members + "}\n");
    // Only the first offending byte is named, 0xFF, although 0xFE follows it. The message carries
    // the full path here because the program was given one.
    EXPECT_EQ(json.err, "tolvane: " + in + ":2: the row is not UTF-8 text (byte 0xFF in column 1)" +
                            SaveAsUtf8 +
                            "tolvane: scored 2 of 3 cases; 1 row refused, the first at line 2\n");
    EXPECT_EQ(json.status, 1);
    // The CSV output refuses the row alike: its id's bytes would be no text there either.
    const CommandLineRun csv = runProgram(Tolvane, {"--batch", in});
    EXPECT_EQ(csv.err, json.err);
    EXPECT_EQ(csv.status, 1);
    EXPECT_TRUE(isValidUtf8(csv.out));
}

TEST(CommandLineOptions, NotesTakeTheWorksheetsLineBreaksAndCharacters) {
    const std::vector<std::string> scores = {"--scores", "100,85,115,70,130", "--notes"};
    // The argument list ends with "--notes", so whatever is appended becomes the value of that
    // option. The list is copied on each call, and the calls do not add to one another.
    const auto withNotes = [&scores](const std::string& notes) {
        std::vector<std::string> args = scores;
        args.push_back(notes);
        return runProgram(Tolvane, args);
    };
    // The run with a plain line break is the model: once it is known to break the notes after
    // "first", the runs with the two Unicode separators only have to print the same report.
    const CommandLineRun broken = withNotes("first\nsecond");
    ASSERT_EQ(broken.status, 0) << broken.err;
    EXPECT_NE(broken.out.find(" User's Notes: first\n"), std::string::npos) << broken.out;
    for (const char* separator : {"\u2028", "\u2029"}) {
        SCOPED_TRACE(separator);
        EXPECT_EQ(withNotes(std::string("first") + separator + "second").out, broken.out);
    }
    // 250 of these characters are exactly the limit, while they take 500 UTF-16 units and 1000
    // UTF-8 bytes. Counted in either of those, the notes would be refused as too long.
    std::string emoji;
    for (int i = 0; i < 250; ++i) {
        emoji += "\U0001F600";
    }
    EXPECT_EQ(withNotes(emoji).status, 0);
}

// The notes' lines follow from their characters alone: the report is the same on a machine
// without a single font, and keeps within its 101 columns, the notes in their own column.
TEST(CommandLineOptions, NotesLinesNeedNoFontsAndKeepWithinTheReportsWidth) {
    // Long enough to need at least three lines in the report, and holding hyphens and a slash as
    // further places where a line might be broken.
    const std::string notes =
        "Seen on a Tuesday morning after a long journey; tired but cooperative throughout, "
        "with breaks after each subtest as the manual allows. Follow-up in six weeks with a "
        "re-test and/or a parent interview, if the family agrees; reading glasses worn.";
    const std::vector<std::string> args = {"--scores", "100,85,115,70,130", "--notes", notes};
    // The run with the machine's own fonts sets the text that the run without fonts has to repeat.
    // An assertion, since nothing below has a meaning when this run has failed.
    const CommandLineRun withFonts = runProgram(Tolvane, args);
    ASSERT_EQ(withFonts.status, 0) << withFonts.err;

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string noFonts = scratch.path().toStdString() + "/fonts.conf";
    // A fontconfig file that names no font folder, so no font is found through it; its cache is
    // kept in the scratch folder as well. The file is closed at the end of the statement, before
    // the program that reads it starts.
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                           << scratch.path().toStdString() << "/cache</cachedir></fontconfig>\n";
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromStdString(noFonts));
    // Closes the second way to fonts: Qt's own font folder is pointed at the scratch folder, which
    // holds no font files.
    environment.insert(QStringLiteral("QT_QPA_FONTDIR"), scratch.path());
    const CommandLineRun withoutFonts = runProgram(Tolvane, args, {}, environment);
    EXPECT_EQ(withoutFonts.status, 0) << withoutFonts.err;
    EXPECT_EQ(withoutFonts.out, withFonts.out);
    EXPECT_EQ(withoutFonts.err, "");

    for (const std::string& line : reportLinesOf(withFonts.out)) {
        EXPECT_LE(columnsOf(withoutTrailingBlanks(line)), 101U) << line;
    }
    const std::vector<std::string> block = notesBlockOf(withFonts.out);
    // Guards the loop below, which would pass without checking much if the notes had come out as a
    // single line. With three or more, the first line and the indented ones after it are both
    // tested.
    ASSERT_GE(block.size(), 3U);
    std::string kept;
    for (std::size_t i = 0; i < block.size(); ++i) {
        EXPECT_LE(columnsOf(block[i]), 101U) << block[i];
        // The heading " User's Notes: " is 15 characters wide, and the lines after the first must
        // start with as many blanks, which keeps the notes in one column. Cutting off the
        // heading's size on every line leaves the text of the notes alone.
        const std::string heading = i == 0 ? " User's Notes: " : std::string(15, ' ');
        ASSERT_TRUE(block[i].starts_with(heading)) << block[i];
        kept += block[i].substr(heading.size());
    }
    // The pieces were joined with nothing between them, so the blanks at the line breaks can be
    // gone. The comparison is therefore over the visible characters, which shows that breaking the
    // lines has neither lost, doubled nor reordered a word.
    EXPECT_EQ(visibleCharacters(kept), visibleCharacters(notes));
}

// Integer scores are given on purpose: the argument is the same under both locales, and only the
// report's numbers change, with a point or a comma as the fixture for each locale has it.
TEST(CommandLineOptions, ScoresInBothProgramsWithTheRegionalSeparator) {
    const struct {
        const char* name;
        std::string program;
        QString locale;
        std::string golden;
    } cases[] = {
        {"TOLVANE, point", Tolvane, "C.UTF-8", "tolvane_worked_example.txt"},
        {"MERROWIN, point", Merrowin, "C.UTF-8", "merrowin_worked_example.txt"},
        {"TOLVANE, German comma", Tolvane, "de_DE.UTF-8", "tolvane_worked_example_comma.txt"},
        {"MERROWIN, German comma", Merrowin, "de_DE.UTF-8", "merrowin_worked_example_comma.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLineRun run =
            runProgram(c.program, {"--scores", "100,85,115,70,130"}, {}, withoutDisplay(c.locale));
        EXPECT_EQ(run.out, readFixture(c.golden));
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
    // The files' numbers keep the point under a comma locale.
    const CommandLineRun batch = runProgram(Tolvane, {"--batch", "-"}, "A;100;85;115;70;130\n",
                                            withoutDisplay("de_DE.UTF-8"));
    // The input is parted by semicolons, but the output has commas between its fields whatever the
    // locale. A decimal comma there would break the columns, as in 50,00.
    EXPECT_EQ(batch.out, TolvaneHeader + "A," + WorkedExample + "\n");
}

// --keep-columns: the file's other columns, under their header names (a nameless one by its
// number), stand after the id in csv and jsonl, as the file holds them; a name the output
// computes, or one standing twice, stops the file; the report has no place for them.
TEST_F(CommandLineFiles, KeptColumnsStandAfterTheIdUnderTheirNames) {
    // The header has nine columns, the last without a name. Row A fills them all; row B ends after
    // the seventh, which leaves out only columns that are not scores. Such a row is scored, and
    // its kept cells come out empty.
    write("in.csv",
          "id,age,VCI,POI,WMI,PSI,FSIQ,group,\n"
          "A,34,100,85,115,70,130,\"x, y\",z\n"
          "B,40,100,85,115,70,130\n");
    const CommandLineRun csv = runProgram(Tolvane, {"--batch", "in.csv", "--keep-columns"}, {},
                                          withoutDisplay(), m_dir.path());
    EXPECT_EQ(csv.status, 0);
    // Cutting "id" from the header leaves ",VCI,..." and so makes room for the kept names between
    // the id and the scores. The cell with a comma is quoted again on output. In "B,40,,," the age
    // is followed by two empty cells, for group and for column 9.
    EXPECT_EQ(csv.out, "id,age,group,column 9" + TolvaneHeader.substr(2) + "A,34,\"x, y\",z," +
                           WorkedExample + "\nB,40,,," + WorkedExample + "\n");
    const CommandLineRun json =
        runProgram(Tolvane, {"--batch", "in.csv", "--keep-columns", "--format", "jsonl"}, {},
                   withoutDisplay(), m_dir.path());
    EXPECT_EQ(json.status, 0);
    // Kept cells are JSON strings even when they look like numbers: age is "34", while the score
    // VCI is the number 100. Only the start of the first object is compared, since that is where
    // the kept columns stand.
    const std::string jsonStart =
        "{\"id\":\"A\",\"age\":\"34\",\"group\":\"x, y\",\"column 9\":\"z\",\"VCI\":100,";
    EXPECT_EQ(json.out.substr(0, jsonStart.size()), jsonStart);
    // Without the option, the columns are passed over as before.
    EXPECT_EQ(runProgram(Tolvane, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path()).out,
              TolvaneHeader + "A," + WorkedExample + "\nB," + WorkedExample + "\n");

    // Names are compared without regard to case, so vci_PR collides with the computed VCI_pr, and
    // x with X. Either would give an output in which two columns answer to one name.
    const struct {
        const char* name;
        std::string input;
        std::vector<std::string> args;
        std::string err;
    } refused[] = {
        {"a name the output computes",
         "id,VCI,POI,WMI,PSI,FSIQ,vci_PR\nA,100,85,115,70,130,1\n",
         {},
         "tolvane: in.csv:1: column 7 (vci_PR): the output computes a column of that name; "
         "rename the column to keep it\n"},
        {"a name standing twice",
         "id,x,VCI,POI,WMI,PSI,FSIQ,X\nA,1,100,85,115,70,130,2\n",
         {},
         "tolvane: in.csv:1: the header names X twice, in column 2 and in column 8 (each column "
         "may stand once)\n"},
        {"the report",
         "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n",
         {"--format", "report"},
         "tolvane: --keep-columns is for csv and jsonl; the report has its own layout; see "
         "'tolvane --help'\n"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        write("in.csv", row.input);
        std::vector<std::string> args = {"--batch", "in.csv", "--keep-columns"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const CommandLineRun run = runProgram(Tolvane, args, {}, withoutDisplay(), m_dir.path());
        EXPECT_EQ(run.status, 2);
        // The refusal comes before anything is printed: standard output does not even have the
        // header, so no reader downstream takes a partial file for a result.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

// --notes with a batch's reports: the same notes in each, after the line naming its case;
// --pdf: the reports one after another on pages, as Save Output lays out the viewer's text,
// and with --output the same reports as text.
TEST_F(CommandLineFiles, ABatchsReportsCarryTheNotesAndGoIntoOnePdf) {
    // The second case has other scores than the worked example, so the two reports differ in more
    // than the name of the case.
    write("in.csv", "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\nB,90,95,105,80,110\n");
    const CommandLineRun noted =
        runProgram(Tolvane, {"--batch", "in.csv", "--format", "report", "--notes", "Seen twice"},
                   {}, withoutDisplay(), m_dir.path());
    EXPECT_EQ(noted.status, 0);
    for (const char* id : {"A", "B"}) {
        // The text searched for runs over several lines, and so fixes the order as well: the case,
        // right after it the notes, then a line with a single blank. A report with the notes
        // elsewhere, or with a line between, is not accepted.
        EXPECT_NE(
            noted.out.find(std::string("\n Case: ") + id + "\n User's Notes: Seen twice\n \n"),
            std::string::npos)
            << noted.out;
    }
    // No format is given here. With --pdf the batch yields reports by itself, as the comparison of
    // r.txt with the output of the "--format report" run shows. Both files are made by one run,
    // which prints nothing on either stream.
    const CommandLineRun pdf = runProgram(
        Tolvane,
        {"--batch", "in.csv", "--notes", "Seen twice", "--pdf", "r.pdf", "--output", "r.txt"}, {},
        withoutDisplay(), m_dir.path());
    EXPECT_EQ(pdf.status, 0);
    EXPECT_EQ(pdf.out + pdf.err, "");
    EXPECT_EQ(readBack(path("r.txt")), std::regex_replace(noted.out, std::regex("\n"), "\r\n"));
    // The pages are checked through the text that pdftotext extracts; the final "-" sends it to
    // standard output, and -layout keeps the words placed as on the page. Only short phrases are
    // looked for, since the blanks and line ends of extracted text need not match the report's.
    const std::string pages = runTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), QString::fromStdString(path("r.pdf")), QStringLiteral("-")});
    EXPECT_NE(pages.find("Case: A"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Case: B"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Seen twice"), std::string::npos) << pages;
    EXPECT_NE(pages.find("Full Scale IQ"), std::string::npos) << pages;
}

// --allow-missing: NA in any case, or an empty cell, leaves that index unscored (empty cells
// in csv, nulls in jsonl, the label alone in the report) and the others scored; a case
// without any score is refused all the same, and without the option so is every such case.
TEST_F(CommandLineFiles, MissingScoresLeaveTheirIndexUnscoredWhenAllowed) {
    // Row A has two indexes without a score, one written NA and one a cell with only a blank. Row
    // B has no score at all, in both spellings of NA and three empty cells. Row C is complete and
    // must come out as it would without the option.
    write("in.csv",
          "id,VCI,POI,WMI,PSI,FSIQ\n"
          "A,100,NA,115, ,130\n"
          "B,na,NA,,,\n"
          "C,100,85,115,70,130\n");
    // Six commas make six empty cells because each value in the row is preceded by its comma. Row
    // A thus keeps all 31 columns, and WMI's 115 still stands under its own name.
    const std::string missing = ",,,,,,";  // an index's six cells, each after its comma
    const std::string a = "A,100,94,106,50.00,34.75,65.25" + missing +
                          ",115,108,122,84.13,69.84,93.06" + missing +
                          ",130,126,134,97.72,95.75,98.86";
    const CommandLineRun csv = runProgram(Tolvane, {"--batch", "in.csv", "--allow-missing"}, {},
                                          withoutDisplay(), m_dir.path());
    // Row B alone causes this status: row A, with two scores absent, counts as scored, hence 2 of
    // 3 cases.
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.out, TolvaneHeader + a + "\nC," + WorkedExample + "\n");
    EXPECT_NE(csv.err.find("in.csv:3: column 2 (VCI)"), std::string::npos) << csv.err;
    EXPECT_NE(csv.err.find("scored 2 of 3 cases; 1 row refused, the first at line 3"),
              std::string::npos)
        << csv.err;

    const CommandLineRun json =
        runProgram(Tolvane, {"--batch", "in.csv", "--allow-missing", "--format", "jsonl"}, {},
                   withoutDisplay(), m_dir.path());
    // The names stay in the object with null as their value, so each line of the output has the
    // same members.
    EXPECT_NE(json.out.find("\"POI\":null,\"POI_lower\":null,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"WMI\":115,"), std::string::npos) << json.out;

    const CommandLineRun report =
        runProgram(Tolvane, {"--batch", "in.csv", "--allow-missing", "--format", "report"}, {},
                   withoutDisplay(), m_dir.path());
    EXPECT_NE(report.out.find("\n  Perceptual Organization Index:\n"), std::string::npos)
        << report.out;
    EXPECT_NE(report.out.find("\n  Working Memory Index         :    115  "), std::string::npos)
        << report.out;

    // The same file without the option: a single absent score is enough to refuse the row, so A
    // goes the way of B and only C is scored.
    const CommandLineRun refused =
        runProgram(Tolvane, {"--batch", "in.csv"}, {}, withoutDisplay(), m_dir.path());
    EXPECT_EQ(refused.out, TolvaneHeader + "C," + WorkedExample + "\n");
    EXPECT_EQ(refused.status, 1);
}

// --output to what takes a stream rather than holds a file: /dev/null to check a file, a
// FIFO, and standard output by its file names, each written as it stands; nothing is
// refused as "not a regular file".
TEST_F(CommandLineFiles, OutputToAStreamIsWrittenAsItStands) {
    // Without a header and with five cells the row has no id, so the expected output uses its line
    // number, 1.
    write("in.csv", "100,85,115,70,130\n");
    const std::string expected = TolvaneHeader + "1," + WorkedExample + "\n";
    const CommandLineRun checked =
        runProgram(Tolvane, {"--batch", "in.csv", "--output", "/dev/null"}, {}, withoutDisplay(),
                   m_dir.path());
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out + checked.err, "");

    // Both names lead to the standard output that the program already has, which here is the pipe
    // read by runProgram. The result must therefore turn up in run.out, exactly as if no --output
    // had been given.
    for (const char* name : {"/dev/stdout", "/dev/fd/1"}) {
        SCOPED_TRACE(name);
        const CommandLineRun run = runProgram(Tolvane, {"--batch", "in.csv", "--output", name}, {},
                                              withoutDisplay(), m_dir.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(run.err, "");
    }

    const std::string fifo = path("cases.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Open for reading first, so that the program's open for writing finds a reader; the
    // output is smaller than the pipe holds.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const CommandLineRun run = runProgram(Tolvane, {"--batch", "in.csv", "--output", fifo}, {},
                                          withoutDisplay(), m_dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // By now the program has ended, but what it wrote stays in the pipe as long as the reader is
    // open. One read is enough, as the buffer is far larger than a header and one row.
    std::string received(65536, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    // The descriptor is already closed at this point, so a failed assertion does not leave it
    // open. A count of 0 would mean that nothing was written, and -1 that the read failed; neither
    // may reach the resize below.
    ASSERT_GT(count, 0);
    received.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(received, expected);
}

// Goes through three runs on the same output name: one refused at its header, one cut off while
// writing, one that succeeds. After the first two the earlier content must still be there
// unchanged. The final listing includes hidden entries, so that a temporary file left by any of
// the runs would be noticed.
TEST_F(CommandLineFiles, OutputIsWholeOrAbsentAndAnEarlierFileSurvivesAFailure) {
    const std::string output = path("out.csv");
    const std::string earlier = "earlier results\n";
    write("out.csv", earlier);
    const std::string cases = write("in.csv", "id,VCI,POI,WMI,PSI,FSIQ\nA,100,85,115,70,130\n");
    const std::string noFsiq = write("bad.csv", "id,VCI,POI,WMI,PSI\nA,100,85,115,70\n");

    // The file lacks the FSIQ column, so the run stops before there is a result. The output must
    // not have been emptied by then, as it would be if it were opened for writing at the start.
    const CommandLineRun stopped = runProgram(Tolvane, {"--batch", noFsiq, "--output", output});
    EXPECT_EQ(stopped.status, 2);
    EXPECT_EQ(readBack(output), earlier);

    // A write that fails part-way, as on a full disk: the earlier file stays whole.
    std::string many = "id,VCI,POI,WMI,PSI,FSIQ\n";
    // Each scored row takes well over 100 bytes, so 20000 rows come to more than 2 million, far
    // above the 65536 allowed below. The failure thus comes after a good part has already been
    // written.
    for (int i = 0; i < 20000; ++i) {
        many += "A,100,85,115,70,130\n";
    }
    // Written before the limit is set, since this input is itself about 400,000 bytes.
    const std::string large = write("large.csv", many);
    {
        // The limit object lives to the end of this block, so the successful runs that follow are
        // not bound by it.
        FileSizeLimit limit(rlim_t{64} * 1024);
        const CommandLineRun full = runProgram(Tolvane, {"--batch", large, "--output", output});
        EXPECT_EQ(full.status, 2);
        EXPECT_NE(full.err.find("tolvane: Cannot write " + output + ": File too large"),
                  std::string::npos)
            << full.err;
    }
    EXPECT_EQ(readBack(output), earlier);

    const CommandLineRun written = runProgram(Tolvane, {"--batch", cases, "--output", output});
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    // The new content replaces the earlier text completely; nothing of it is left in front or
    // behind.
    EXPECT_EQ(readBack(output), TolvaneHeader + "A," + WorkedExample + "\n");
    // Nothing else was left in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"bad.csv", "in.csv", "large.csv", "out.csv"}));

    // One case's report as Save Output writes it: lines ending in CR LF.
    const std::string report = path("report.txt");
    // A report in a file has CR LF at its line ends, while the same report on standard output, and
    // in the fixture, has LF alone. The fixture is therefore converted before the comparison.
    const CommandLineRun saved =
        runProgram(Tolvane, {"--scores", "100,85,115,70,130", "--output", report});
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "");
    EXPECT_EQ(readBack(report), std::regex_replace(readFixture("tolvane_worked_example.txt"),
                                                   std::regex("\n"), "\r\n"));
}

TEST_F(CommandLineFiles, JsonLinesReportAndUnroundedFormats) {
    // Three rows, of which two are scored: C has a score out of range, which gives status 1 to
    // each format run on this file and must leave no trace in standard output. The id of the first
    // row holds quotes, doubled here as CSV requires, to see how each format writes them.
    const std::string twoCases =
        "id,VCI,POI,WMI,PSI,FSIQ\n\"A \"\"x\"\"\",100,85,115,70,130\n"
        "B,100,85,115,70,130\nC,100,85,115,70,999\n";
    const std::string in = write("in.csv", twoCases);

    // JSON Lines: the CSV's fields and numbers, by the CSV header's names.
    const CommandLineRun json = runProgram(Tolvane, {"--batch", in, "--format", "jsonl"});
    EXPECT_EQ(json.status, 1);
    std::vector<std::string> names;
    {
        std::istringstream header(TolvaneHeader.substr(3, TolvaneHeader.size() - 4));
        for (std::string name; std::getline(header, name, ',');) {
            names.push_back(name);
        }
    }
    std::vector<std::string> values;
    {
        std::istringstream row(WorkedExample);
        for (std::string value; std::getline(row, value, ',');) {
            values.push_back(value);
        }
    }
    // The loop below takes values by the index of names, so unequal lengths would read past the
    // end of one of them. Both should hold 30 entries, six for each of five indexes.
    ASSERT_EQ(names.size(), values.size());
    std::string members;
    for (std::size_t i = 0; i < names.size(); ++i) {
        members += ",\"" + names[i] + "\":" + values[i];
    }
    // Each case is one object on a line of its own, with the quotes of the first id escaped by a
    // backslash and the numbers in the CSV's order.
    EXPECT_EQ(json.out, "{\"id\":\"A \\\"x\\\"\"" + members + "}\n{\"id\":\"B\"" + members + "}\n");

    // The report: the viewer's text after the two Computes, a line of hyphens between, each
    // naming its case where the notes stand.
    const std::string worked = readFixture("tolvane_worked_example.txt");
    // Makes the expected report of a case from the fixture, by setting the case's line and a line
    // with a single blank before the text " THIS PROGRAM". The fixture must contain that text;
    // without it find gives npos and insert throws.
    const auto named = [&](const std::string& id) {
        std::string text = worked;
        text.insert(text.find(" THIS PROGRAM"), " Case: " + id + "\n \n");
        return text;
    };
    const std::string one = named("A \"x\"");
    const CommandLineRun report = runProgram(Tolvane, {"--batch", in, "--format", "report"});
    EXPECT_EQ(report.status, 1);
    // The line of hyphens is as wide as the report, 101 characters, and stands only between two
    // reports: none comes after the last.
    EXPECT_EQ(report.out, one + std::string(101, '-') + "\n" + named("B"));
    const CommandLineRun saved =
        runProgram(Tolvane, {"--batch", in, "--format", "report", "--output", path("r.txt")});
    EXPECT_EQ(saved.status, 1);
    EXPECT_EQ(readBack(path("r.txt")), std::regex_replace(report.out, std::regex("\n"), "\r\n"));

    // Unrounded: the shortest text of each double, which the report's rounding turns into
    // the rounded file's text.
    const CommandLineRun exact =
        runProgram(Tolvane, {"--batch", "-", "--unrounded"}, "100,85,115,70,130\n");
    EXPECT_EQ(exact.status, 0);
    // An assertion, because the next step cuts the header off by its length and expects the row
    // right behind it.
    ASSERT_EQ(exact.out.substr(0, TolvaneHeader.size()), TolvaneHeader);
    // The header and the two characters of the id "1," are cut off in front. The line break at the
    // end must go too, or the last number would not be read up to the end of its text.
    std::istringstream row(trimmed(exact.out.substr(TolvaneHeader.size() + 2)));  // after "1,"
    std::size_t i = 0;
    bool longer = false;
    for (std::string text; std::getline(row, text, ',') && i < values.size(); ++i) {
        double value = 0;
        // from_chars takes no notice of the locale and stops at the first character that is not
        // part of the number. Checking that it stopped at the very end refuses any field with
        // something else attached.
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
        // The position within an index's six columns decides: 0 to 2 are the score and its limits,
        // printed whole, and 3 to 5 are the ranks with two decimals. For i = 9 the remainder is 3,
        // and the value is compared as 15.87; for i = 6 it is 0, and the value is compared as 85.
        const int decimals = i % 6 < 3 ? 0 : 2;
        EXPECT_EQ(formatFixed(value, 0, decimals, '.'), trimmed(values[i])) << text;
        // Remembers whether any number was really longer than its rounded form. For 34.75, with 5
        // characters, the unrounded text needs at least 8. Without this the test would also pass
        // if the option had no effect, since rounded values round to themselves.
        longer = longer || text.size() > values[i].size() + 2;
    }
    // The loop ends quietly when the row runs out of fields, so a row that is too short shows up
    // only here.
    EXPECT_EQ(i, values.size());
    EXPECT_TRUE(longer) << "no number carried more digits than the report shows";
}

}  // namespace
