// The progress of a file of cases: the batch layer tells its caller the rows read every so
// many rows; the programs draw it on standard error when that is a terminal (here a
// pseudo-terminal), wipe it before each message and at the end, and print nothing of it
// anywhere else.
#include <gtest/gtest.h>

#include <pty.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "SpawnedProgram.h"
#include "batch/BatchScoring.h"
#include "programs/TolvaneProfile.h"

namespace {

const std::string ProgressHeader = "id,VCI,POI,WMI,PSI,FSIQ\n";

// Rows P1, P2, ... of the same whole scores.
std::string progressRows(int count) {
    std::string rows;
    for (int row = 1; row <= count; ++row) {
        rows += 'P';  // appended piece by piece: GCC 12 misreads "P" + ... as an overlap
        rows += std::to_string(row);
        rows += ",100,85,115,70,130\n";
    }
    return rows;
}

std::vector<std::size_t> toldCounts(std::string input, std::size_t every) {
    std::FILE* file = fmemopen(input.data(), input.size(), "r");
    std::ostringstream errors;
    std::vector<std::size_t> told;
    BatchSettings settings{tolvaneProfile(), BatchFormat::Csv, NumberStyle::Rounded, '.',
                           "tolvane",        "cases"};
    settings.progress = [&](std::size_t rows) { told.push_back(rows); };
    settings.progressRows = every;
    scoreBatch(
        file, settings, [](const std::string&) {}, errors);
    std::fclose(file);
    return told;
}

TEST(BatchProgress, ToldTheRowsReadOnceEverySoManyRows) {
    const std::string bad = "X,100,85,x,70,130\n";
    const struct {
        const char* name;
        std::string input;
        std::size_t every;
        std::vector<std::size_t> told;
    } rows[] = {
        {"every third row of ten", ProgressHeader + progressRows(10), 3, {3, 6, 9}},
        {"each row", ProgressHeader + progressRows(3), 1, {1, 2, 3}},
        {"fewer rows than the step: never", ProgressHeader + progressRows(4095), 4096, {}},
        {"refused rows count, blank ones do not",
         ProgressHeader + "A,100,85,115,70,130\n\n,,,,,\n" + bad + "B,100,85,115,70,130\n" + bad,
         2,
         {2, 4}},
        {"without a header the first row is a case", progressRows(5), 2, {2, 4}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toldCounts(row.input, row.every), row.told);
    }
}

// A pseudo-terminal, and everything the program writes on it, read as it comes so that the
// program never waits on a full terminal.
class PseudoTerminal {
public:
    PseudoTerminal() {
        EXPECT_EQ(::openpty(&m_controller, &m_terminal, nullptr, nullptr, nullptr), 0);
        ::fcntl(m_controller, F_SETFD, FD_CLOEXEC);
        ::fcntl(m_terminal, F_SETFD, FD_CLOEXEC);  // the program gets its own copies
        m_reader = std::thread([this] {
            char piece[4096];
            for (;;) {
                const ssize_t n = ::read(m_controller, piece, sizeof piece);
                if (n > 0) {
                    m_received.append(piece, static_cast<std::size_t>(n));
                } else if (n < 0 && errno == EINTR) {
                    continue;
                } else {
                    break;  // EIO: no one holds the terminal any more
                }
            }
        });
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        received();
        ::close(m_controller);
    }

    int terminal() const { return m_terminal; }

    // What came through, once the program has ended.
    std::string received() {
        if (m_terminal != -1) {
            ::close(m_terminal);
            m_terminal = -1;
        }
        if (m_reader.joinable()) {
            m_reader.join();
        }
        return m_received;
    }

private:
    int m_controller = -1;
    int m_terminal = -1;
    std::thread m_reader;
    std::string m_received;
};

// What a terminal shows after these bytes, each line without the blanks at its end: a
// carriage return goes back to the start of the line, which the text after it overwrites.
std::string shownText(const std::string& bytes) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (const char c : bytes) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            std::string& line = lines.back();
            line.resize(std::max(line.size(), column + 1), ' ');
            line[column++] = c;
        }
    }
    std::string shown;
    for (std::string& line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
        shown += line + '\n';
    }
    return shown;
}

// The program on a file of cases, its standard error on a terminal or a file, and its
// standard output on the same terminal or a file.
CommandLineRun runOnFile(const std::string& cases, bool errorOnTerminal, bool outputOnTerminal,
                         std::string& terminalText) {
    std::FILE* input = std::tmpfile();
    std::fwrite(cases.data(), 1, cases.size(), input);
    std::rewind(input);
    PseudoTerminal terminal;
    SpawnedProgram::Setup setup;
    setup.input = fileno(input);
    setup.error = errorOnTerminal ? terminal.terminal() : -1;
    setup.output = outputOnTerminal ? terminal.terminal() : -1;
    SpawnedProgram program(Tolvane, {"--batch", "-"}, setup);
    CommandLineRun run = program.finish();
    terminalText = terminal.received();
    std::fclose(input);
    return run;
}

// The first drawing comes with the first 4,096 rows, the step the command line asks for.
TEST(BatchProgress, DrawnOnATerminalAndWipedBeforeEachMessage) {
    const std::string wide = "W,100,85,115,70,130,1\n";  // line 4,502: one cell too many
    const std::string refusals =
        "tolvane: standard input:4502: the row has 7 cells, more than the header's 6\n"
        "tolvane: scored 4,999 of 5,000 cases; 1 row refused, the first at line 4502\n";
    const struct {
        const char* name;
        std::string cases;
        bool outputOnTerminal;
        std::string err;  // what standard error holds when it is a file
        bool drawn;
    } rows[] = {
        {"every row scored", ProgressHeader + progressRows(5000), false, "", true},
        {"a row refused after the first drawing, and the summary",
         ProgressHeader + progressRows(4500) + wide + progressRows(499), false, refusals, true},
        {"the rows on the same terminal", ProgressHeader + progressRows(5000), true, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string unused;
        const CommandLineRun toFile = runOnFile(row.cases, false, row.outputOnTerminal, unused);
        EXPECT_EQ(toFile.err, row.err);
        std::string terminal;
        const CommandLineRun onTerminal =
            runOnFile(row.cases, true, row.outputOnTerminal, terminal);
        EXPECT_EQ(onTerminal.status, toFile.status);
        EXPECT_EQ(terminal.find("tolvane: 4,096 rows read") != std::string::npos, row.drawn)
            << terminal;
        if (!row.outputOnTerminal) {
            EXPECT_EQ(onTerminal.out, toFile.out);
            EXPECT_EQ(shownText(terminal), shownText(row.err)) << terminal;
        }
    }
}

}  // namespace
