// The command line's file of cases against its floor: one million generated cases (whole
// scores, and scores with one decimal) read and written as CSV, once scored (told of its
// progress as on a terminal) and once only read and written without computing, the two
// alternating; the worst case, where no two scores are alike; and the program's peak memory
// at 1,000 and 1,000,000 rows, with lines ended by LF, CR LF or CR alone, and with one line
// of 64 MiB among them (layouts 0 to 3).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "batch/BatchScoring.h"
#include "batch/CsvRecords.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"

extern char** environ;  // NOLINT: POSIX's, for the spawned program

namespace {

constexpr int MillionRows = 1000000;
constexpr int DistinctRows = 9000;  // fewer than any field has hundredths (PSI: 9,600)

enum class Scores { Whole, OneDecimal, AllDistinct };

// Cases as a study's file holds them: an id and five scores in each field's range.
std::string generatedCases(int rows, Scores kind) {
    const ScaleProfile& profile = tolvaneProfile();
    std::mt19937 random(20261216);
    std::string text = "id,VCI,POI,WMI,PSI,FSIQ\n";
    for (int row = 1; row <= rows; ++row) {
        text += 'P';
        text += std::to_string(row);
        for (const BatteryIndex& index : profile.indexes) {
            const ScoreRange& range = index.range;
            text += ',';
            if (kind == Scores::AllDistinct) {
                // Hundredths, as many as the field's six characters hold ("123.45"): row n
                // takes the field's n-th, so no row repeats one while rows < span.
                const int span = (range.upper - range.lower) * 100;
                const int hundredths = range.lower * 100 + row % span;
                const int fraction = hundredths % 100;
                text += std::to_string(hundredths / 100);
                text += fraction < 10 ? ".0" : ".";
                text += std::to_string(fraction);
                continue;
            }
            // Whole: 1 step a point; one decimal: 10.
            const int scale = kind == Scores::Whole ? 1 : 10;
            std::uniform_int_distribution<int> pick(range.lower * scale, (range.upper - 1) * scale);
            const int value = pick(random);
            text += std::to_string(value / scale);
            if (kind == Scores::OneDecimal) {
                text += '.';
                text += std::to_string(value % scale);
            }
        }
        text += '\n';
    }
    return text;
}

const std::string& casesOf(Scores kind) {
    static const std::string whole = generatedCases(MillionRows, Scores::Whole);
    static const std::string oneDecimal = generatedCases(MillionRows, Scores::OneDecimal);
    static const std::string distinct = generatedCases(DistinctRows, Scores::AllDistinct);
    return kind == Scores::Whole ? whole : kind == Scores::OneDecimal ? oneDecimal : distinct;
}

// Output goes where a pipe to another program would take it: written, then dropped.
struct NullOutput {
    NullOutput() : file(std::fopen("/dev/null", "wb")) {}
    ~NullOutput() { std::fclose(file); }
    NullOutput(const NullOutput&) = delete;
    NullOutput& operator=(const NullOutput&) = delete;
    std::FILE* file;
};

void runScored(benchmark::State& state, Scores kind) {
    const std::string& cases = casesOf(kind);
    NullOutput output;
    const std::function<void(const std::string&)> write = [&](const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), output.file);
    };
    std::ostringstream errors;
    BatchSettings settings{tolvaneProfile(), BatchFormat::Csv, NumberStyle::Rounded, '.',
                           "tolvane",        "cases"};
    // What the command line does on a terminal between its drawings: the clock read.
    std::chrono::steady_clock::time_point lastTold;
    settings.progress = [&](std::size_t) { lastTold = std::chrono::steady_clock::now(); };
    for ([[maybe_unused]] auto _ : state) {
        std::FILE* input = fmemopen(const_cast<char*>(cases.data()), cases.size(), "r");
        const bool all = scoreBatch(input, settings, write, errors);
        std::fclose(input);
        if (!all) {
            state.SkipWithError("a generated case failed its check");
        }
    }
    benchmark::DoNotOptimize(lastTold);
    state.SetItemsProcessed(state.iterations() *
                            (kind == Scores::AllDistinct ? DistinctRows : MillionRows));
}

// The floor: the same file read through the same reader, and the same CSV written (the
// header and, for each row, its id and thirty numbers' text), with nothing computed.
void runFloor(benchmark::State& state, Scores kind) {
    const std::string& cases = casesOf(kind);
    NullOutput output;
    const std::string numbers =
        ",100,94,106,50.00,34.75,65.25,85,77,93,15.87,6.44,31.51,115,108,122,84.13,69.84,93.06,"
        "70,60,80,2.28,0.37,9.32,130,126,134,97.72,95.75,98.86";
    for ([[maybe_unused]] auto _ : state) {
        std::FILE* input = fmemopen(const_cast<char*>(cases.data()), cases.size(), "r");
        CsvRecordReader reader(input, "cases");
        std::string buffer = csvHeader(shortNamesOf(tolvaneProfile())) + '\n';
        reader.next();  // the header
        while (const CsvRecord* record = reader.next()) {
            buffer += csvField(record->fields[0]);
            buffer += numbers;
            buffer += '\n';
            if (buffer.size() >= (1 << 16)) {
                std::fwrite(buffer.data(), 1, buffer.size(), output.file);
                buffer.clear();
            }
        }
        std::fwrite(buffer.data(), 1, buffer.size(), output.file);
        std::fclose(input);
    }
    state.SetItemsProcessed(state.iterations() * MillionRows);
}

// How the lines of a file of cases end, and what else it holds.
enum class Layout {
    LineFeeds,
    CrLf,
    CarriageReturns,  // CR alone, as old Mac programs write
    WideLine,         // line feeds, and in the middle one line of 64 MiB of commas
};

// Writes the cases to `fd` laid out so, a piece at a time: a copy of the whole would raise
// this process's peak, which the spawned program's counts.
bool writeLaid(int fd, const std::string& cases, Layout layout) {
    constexpr std::size_t Piece = 1 << 16;
    std::string piece;
    const auto flush = [&] {
        const bool written =
            ::write(fd, piece.data(), piece.size()) == static_cast<ssize_t>(piece.size());
        piece.clear();
        return written;
    };
    const std::size_t middle = cases.find('\n', cases.size() / 2) + 1;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (layout == Layout::WideLine && i == middle) {
            for (std::size_t written = 0; written < (std::size_t{64} << 20); written += Piece) {
                piece.assign(Piece, ',');
                if (!flush()) {
                    return false;
                }
            }
            piece += '\n';
        }
        const char c = cases[i];
        if (c == '\n' && layout == Layout::CrLf) {
            piece += "\r\n";
        } else if (c == '\n' && layout == Layout::CarriageReturns) {
            piece += '\r';
        } else {
            piece += c;
        }
        if (piece.size() >= Piece && !flush()) {
            return false;
        }
    }
    return flush();
}

// The program's own peak resident memory while it scores a file of `rows` cases, laid out
// as `layout` says, from its standard input into /dev/null. The refused wide line makes
// the run's status 1.
void peakMemory(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const auto layout = static_cast<Layout>(state.range(1));
    const int expectedStatus = layout == Layout::WideLine ? 1 : 0;
    char path[] = "/tmp/cases-XXXXXX";
    const int fd = ::mkstemp(path);
    {
        if (!writeLaid(fd, generatedCases(rows, Scores::OneDecimal), layout)) {
            state.SkipWithError("cannot write the cases");
        }
    }
    ::close(fd);
    // The spawned program starts on this process's memory until it execs, and its peak
    // counts this process's peak: brought down to what this process holds now (little,
    // as this runs before the other benchmarks make their cases).
    std::ofstream("/proc/self/clear_refs") << "5";
    long peakKiB = 0;
    for ([[maybe_unused]] auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, path, O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (layout == Layout::WideLine) {
            // The refused line's message, expected; any other still shows.
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        char program[] = TOLVANE_EXECUTABLE;
        char batch[] = "--batch";
        char dash[] = "-";
        char* argv[] = {program, batch, dash, nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program, &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
            state.SkipWithError("the program failed");
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
    }
    ::unlink(path);
    state.counters["peak_KiB"] = static_cast<double>(peakKiB);
}

// Seconds for the program with these arguments to score the file at `path` into /dev/null;
// negative when it cannot be started or fails.
double secondsToScore(std::vector<std::string> arguments, const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!spawned || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// A million cases scored by tolvane and by score-calculator with tolvane's profile as a
// file (as --print-profile writes it), the two runs alternating in each round: the time of
// the second over the first, as the counter "ratio".
void profileFileAgainstBuiltIn(benchmark::State& state) {
    char cases[] = "/tmp/cases-XXXXXX";
    char profile[] = "/tmp/profile-XXXXXX";
    const int casesFd = ::mkstemp(cases);
    const int profileFd = ::mkstemp(profile);
    if (!writeLaid(casesFd, generatedCases(MillionRows, Scores::OneDecimal), Layout::LineFeeds)) {
        state.SkipWithError("cannot write the cases");
    }
    // The profile as the program prints it.
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, profileFd, 1);
        char program[] = TOLVANE_EXECUTABLE;
        char print[] = "--print-profile";
        char* argv[] = {program, print, nullptr};
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, program, &actions, nullptr, argv, environ) != 0 ||
            ::waitpid(child, &status, 0) != child || status != 0) {
            state.SkipWithError("cannot print the profile");
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ::close(casesFd);
    ::close(profileFd);
    double builtIn = 0;
    double fromFile = 0;
    int round = 0;
    for ([[maybe_unused]] auto _ : state) {
        const std::vector<std::string> tolvane = {TOLVANE_EXECUTABLE, "--batch", "-"};
        const std::vector<std::string> calculator = {SCORE_CALCULATOR_EXECUTABLE, "--profile",
                                                     profile, "--batch", "-"};
        const bool tolvaneFirst = round++ % 2 == 0;
        const double first = secondsToScore(tolvaneFirst ? tolvane : calculator, cases);
        const double second = secondsToScore(tolvaneFirst ? calculator : tolvane, cases);
        if (first < 0 || second < 0) {
            state.SkipWithError("a program failed");
            break;
        }
        builtIn += tolvaneFirst ? first : second;
        fromFile += tolvaneFirst ? second : first;
    }
    ::unlink(cases);
    ::unlink(profile);
    state.counters["tolvane_s"] = builtIn / std::max(round, 1);
    state.counters["profile_file_s"] = fromFile / std::max(round, 1);
    state.counters["ratio"] = builtIn > 0 ? fromFile / builtIn : 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_PeakMemory", peakMemory)
        ->ArgNames({"rows", "layout"})
        ->Args({1000, static_cast<int>(Layout::LineFeeds)})
        ->Args({1000000, static_cast<int>(Layout::LineFeeds)})
        ->Args({1000000, static_cast<int>(Layout::CrLf)})
        ->Args({1000000, static_cast<int>(Layout::CarriageReturns)})
        ->Args({1000000, static_cast<int>(Layout::WideLine)})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    // Floor and scored runs alternate, so that a change in the machine's load falls on both.
    constexpr int Rounds = 3;
    for (int round = 1; round <= Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        for (const auto& [name, kind] :
             {std::pair{"whole", Scores::Whole}, std::pair{"one_decimal", Scores::OneDecimal}}) {
            benchmark::RegisterBenchmark(("BM_FloorCsvToCsv/" + std::string(name) + suffix).c_str(),
                                         runFloor, kind)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("BM_ScoreCsvToCsv/" + std::string(name) + suffix).c_str(),
                                         runScored, kind)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    benchmark::RegisterBenchmark("BM_ScoreCsvToCsv/all_distinct_9000_rows", runScored,
                                 Scores::AllDistinct)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_ProfileFileAgainstBuiltIn/million_rows",
                                 profileFileAgainstBuiltIn)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
