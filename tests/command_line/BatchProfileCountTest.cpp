// The command line follows its profile's count of indexes, one to eight: the columns a file
// of cases is read by, the CSV header, the JSON fields, the report's rows and --help. On
// profiles of a battery that does not exist, with one, six and eight indexes, in process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "InventedProfiles.h"
#include "TestData.h"
#include "batch/BatchScoring.h"
#include "command_line/CommandLine.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ResultsReport.h"

namespace {

// What one call of scoreBatch gave back: its return value, the bytes handed to its output
// callback, and the messages it wrote to the error stream, kept apart so that a test can check
// each by itself.
struct Batch {
    bool allScored = false;
    std::string out;
    std::string err;
};

// Scores a text as if it were a file named "cases", without touching the disk. The input is taken
// by value because fmemopen wants a writable buffer, and that copy must stay alive until fclose. A
// BatchStopped from scoreBatch passes through to the caller, which the test of the incomplete
// header relies on.
Batch scoreText(const ScaleProfile& profile, std::string input, BatchFormat format) {
    std::FILE* file = fmemopen(input.data(), input.size(), "r");
    Batch batch;
    std::ostringstream errors;
    // "quillby" and "cases" come back in the messages, as in "quillby: cases:2: ...", so the
    // expected texts below depend on both.
    const BatchSettings settings{profile, format, NumberStyle::Rounded, '.', "quillby", "cases"};
    // The callback appends, so the result is the same however many pieces the output arrives in.
    batch.allScored = scoreBatch(
        file, settings, [&](const std::string& bytes) { batch.out += bytes; }, errors);
    std::fclose(file);
    batch.err = errors.str();
    return batch;
}

// "LFI,SRI,...": the names joined.
std::string joined(const ScaleProfile& profile, const std::string& between,
                   const std::string& after = "") {
    std::string joined;
    for (const BatteryIndex& index : profile.indexes) {
        // The separator goes before each name but the first, while `after` follows each name, the
        // last included: with "" and "," the result is "LFI,SRI," with its closing comma.
        joined += (joined.empty() ? "" : between) + index.shortName + after;
    }
    return joined;
}

// A score for each field: its lower bound and one.
std::vector<std::string> scoresOf(const ScaleProfile& profile) {
    std::vector<std::string> scores;
    for (const BatteryIndex& index : profile.indexes) {
        // One above the lower bound stays inside the range and differs from the bound itself: a
        // range of 25 to 75 gives "26".
        scores.push_back(std::to_string(index.range.lower + 1));
    }
    return scores;
}

// The scores stand in the order of profile.indexes, as the names from joined() do, so a header
// made by one matches a row made by the other column for column.
std::string joinedScores(const ScaleProfile& profile, const std::string& between) {
    std::string joined;
    for (const std::string& score : scoresOf(profile)) {
        joined += (joined.empty() ? "" : between) + score;
    }
    return joined;
}

// One index is the case in which the joined lists hold no separator at all; eight is the upper end
// of the range.
const int Counts[] = {1, 6, 8};

TEST(BatchProfileCount, CsvHeaderAndRowsHaveTheProfilesColumns) {
    for (const int count : Counts) {
        const ScaleProfile& profile = inventedProfile(count);
        SCOPED_TRACE(count);
        const std::string input =
            "id," + joined(profile, ",") + "\nA," + joinedScores(profile, ",") + "\n";
        const Batch batch = scoreText(profile, input, BatchFormat::Csv);
        EXPECT_TRUE(batch.allScored);
        EXPECT_EQ(batch.err, "");
        std::string header = "id";
        for (const BatteryIndex& index : profile.indexes) {
            // Six columns for each index; the empty suffix is the score itself, under the bare
            // name of the index.
            for (const char* suffix : {"", "_lower", "_upper", "_pr", "_lower_pr", "_upper_pr"}) {
                header += "," + index.shortName + suffix;
            }
        }
        std::istringstream lines(batch.out);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line, header);
        ASSERT_TRUE(std::getline(lines, line));
        // The id and six columns for each index make 1 + 6 * count cells, so 6 * count commas: 48
        // for eight indexes.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6 * count) << line;
        EXPECT_TRUE(line.starts_with("A," + scoresOf(profile).front() + ",")) << line;
        // One case gives one row, and nothing may follow it.
        EXPECT_FALSE(std::getline(lines, line));
    }
}

TEST(BatchProfileCount, JsonFieldsAreTheProfilesIndexes) {
    for (const int count : Counts) {
        const ScaleProfile& profile = inventedProfile(count);
        SCOPED_TRACE(count);
        // There is no header here, and the cells are parted by semicolons: the extra first cell,
        // P1, has to be taken as the id.
        const Batch batch =
            scoreText(profile, "P1;" + joinedScores(profile, ";") + "\n", BatchFormat::JsonLines);
        EXPECT_TRUE(batch.allScored);
        // A single case gives a single line and JSON lines have no header, so the whole output can
        // stand for the line.
        const std::string& line = batch.out;
        EXPECT_TRUE(line.starts_with("{\"id\":\"P1\",\"" + profile.indexes[0].shortName +
                                     "\":" + scoresOf(profile)[0] + ","))
            << line;
        // One colon for the id and one for each of an index's six fields: 49 for eight indexes.
        // The count holds because neither the id nor the numbers contain a colon.
        EXPECT_EQ(std::count(line.begin(), line.end(), ':'), 1 + 6 * count) << line;
        std::size_t at = 0;
        for (const BatteryIndex& index : profile.indexes) {
            // Each search starts where the last one matched, so the fields must also come in the
            // profile's order. After a miss, `at` is npos and the searches that follow miss too.
            at = line.find("\"" + index.shortName + "_upper_pr\":", at);
            EXPECT_NE(at, std::string::npos) << index.shortName;
        }
    }
}

// Headerless lines hold the profile's count of scores, or an id and them.
TEST(BatchProfileCount, HeaderlessLinesHoldTheProfilesCountOfScores) {
    for (const int count : Counts) {
        const ScaleProfile& profile = inventedProfile(count);
        SCOPED_TRACE(count);
        for (const std::string id : {"", "X"}) {
            const std::string scores = joinedScores(profile, ",");
            // With the empty id the line holds scores alone, and the program has to tell the two
            // forms apart by the number of cells.
            const Batch batch =
                scoreText(profile, (id.empty() ? "" : id + ",") + scores + "\n", BatchFormat::Csv);
            EXPECT_EQ(batch.err, "");
            std::istringstream lines(batch.out);
            std::string line;
            // The output has a header even where the input has none; it is read here only to be
            // passed over.
            std::getline(lines, line);
            ASSERT_TRUE(std::getline(lines, line));
            // A case without an id is named by its line number, here 1.
            EXPECT_TRUE(
                line.starts_with((id.empty() ? "1" : id) + "," + scoresOf(profile).front() + ","))
                << line;
            EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6 * count) << line;
        }
    }
}

// The report of a file of cases is the viewer's report of the profile, naming its case: its
// rows, and its blank lines where the profile sets rows apart.
TEST(BatchProfileCount, TheReportHasARowForEachIndex) {
    for (const int count : Counts) {
        const ScaleProfile& profile = inventedProfile(count);
        SCOPED_TRACE(count);
        const Batch batch =
            scoreText(profile, joinedScores(profile, ",") + "\n", BatchFormat::Report);
        // std::get throws if validation returned something other than scores, so a refused field
        // fails the test here instead of giving a wrong expected report.
        const ScoreArray values =
            std::get<ScoreArray>(validateScoreFields(scoresOf(profile), profile, '.'));
        EXPECT_EQ(
            batch.out,
            reportText(resultsReportLines({.profile = profile,
                                           .results = computeIndexResults(values, profile).results,
                                           .caseName = "line 1"})));
    }
}

TEST(BatchProfileCount, AHeaderWithoutAnIndexNamesAllTheProfilesIndexes) {
    const ScaleProfile& profile = inventedProfile(6);
    try {
        // The header has five of the six names, leaving out GQC. The returned Batch is of no
        // interest: the call is expected to throw.
        scoreText(profile, "id,LFI,SRI,TMI,PTS,MPI\nA,50,50,50,50,50\n", BatchFormat::Csv);
        ADD_FAILURE() << "the header was taken";
    } catch (const BatchStopped& stop) {
        // The exception's text begins with the input's name and line; the "quillby: " in front of
        // the messages on the error stream is not part of it.
        EXPECT_EQ(std::string(stop.what()),
                  "cases:1: the header has no column GQC (it needs LFI, SRI, TMI, GQC, PTS and "
                  "MPI, and may have id)");
    }
}

// A row that fails names the profile's column; an integration that does not settle is told
// on the row's line, and the row is still scored.
TEST(BatchProfileCount, FaultsAndNoticesNameTheProfilesColumns) {
    // A copy, so that the changed z value and reliability stay within this test.
    ScaleProfile exact = inventedProfile(8);
    exact.zValue = 2;
    exact.indexes[7].reliability = 0.75;  // half-width 10: 60 has its lower limit at the mean
    // Row A ends in 60, whose lower limit is 60 - 10 = 50 and brings the notice. Row B ends in 76,
    // one above the range of 25 to 75, and is refused; it is what makes allScored false.
    const Batch batch = scoreText(
        exact,
        "id," + joined(exact, ",") + "\nA,50,50,50,50,50,50,50,60\nB,50,50,50,50,50,50,50,76\n",
        BatchFormat::Csv);
    EXPECT_FALSE(batch.allScored);
    EXPECT_EQ(batch.err,
              "quillby: cases:2: Too many steps\n"
              "quillby: cases:3: column 9 (SYR_2): INPUT ERROR (  Symbol Rate score  76.000  ) "
              "The valid range for this QUILLBY scale is 25 to 75  \n"
              "quillby: scored 1 of 2 cases; 1 row refused, the first at line 3\n");
    // The leading newline ties the match to the start of a row after the header.
    EXPECT_TRUE(batch.out.find("\nA,50,") != std::string::npos) << batch.out;
}

// --help names the profile's count of scores and its indexes, within 80 columns however
// many there are; the programs' own help is pinned by the tests that run them.
TEST(HelpText, FollowsTheProfilesIndexesWithinEightyColumns) {
    const struct {
        int count;
        const char* scores;
    } rows[] = {{1, "one score"}, {6, "six scores"}, {8, "eight scores"}};
    for (const auto& row : rows) {
        const ScaleProfile& profile = inventedProfile(row.count);
        SCOPED_TRACE(row.count);
        const std::string help = helpText({profile, "quillby", "1.0", {}});
        std::istringstream lines(help);
        std::string flowing;  // the help's words on one line
        for (std::string line; std::getline(lines, line);) {
            // The width has to be checked on the line as printed, before its words are run
            // together.
            EXPECT_LE(line.size(), 80U) << line;
            std::istringstream words(line);
            for (std::string word; words >> word;) {
                // Single spaces replace line breaks and padding, so the searches below do not
                // depend on where the help wraps for a given number of names.
                flowing += (flowing.empty() ? "" : " ") + word;
            }
        }
        EXPECT_NE(flowing.find("quillby --scores " + joined(profile, ",") + " [--notes"),
                  std::string::npos)
            << help;
        // Here joined() closes each name with a comma, so six indexes give "one case: six scores,
        // LFI,SRI,TMI,GQC,PTS,MPI, decimals".
        EXPECT_NE(flowing.find("one case: " + std::string(row.scores) + ", " +
                               joined(profile, "", ",") + " decimals"),
                  std::string::npos)
            << help;
        // The match stops at the decimal point of r; the digits are checked in the next test, on
        // the programs' own profiles.
        for (const BatteryIndex& index : profile.indexes) {
            EXPECT_NE(flowing.find(" " + index.shortName + " " + std::to_string(index.range.lower) +
                                   " to " + std::to_string(index.range.upper) + ", r = ."),
                      std::string::npos)
                << index.shortName << '\n'
                << help;
        }
        // The text runs on into " --format", the option that follows, so nothing may stand between
        // the repeated count and the end of this entry.
        EXPECT_NE(flowing.find("the columns " + joined(profile, ", ") +
                               " and optionally id; without one, each line holds " + row.scores +
                               ", or an id and " + row.scores + " --format"),
                  std::string::npos)
            << help;
    }
}

// The programs' own ranges and reliabilities, as their profiles give them.
TEST(HelpText, ListsEachIndexsRangeAndReliability) {
    const struct {
        const char* name;
        const ScaleProfile& profile;
        std::string lines;
    } rows[] = {{"TOLVANE", tolvaneProfile(),
                 "  VCI   50 to 150, r = .96\n"
                 "  POI   50 to 150, r = .93\n"
                 "  WMI   50 to 150, r = .94\n"
                 "  PSI   54 to 150, r = .88\n"
                 "  FSIQ  45 to 155, r = .98\n"},
                {"MERROWIN", merrowinProfile(),
                 "  VCI   45 to 155, r = .96\n"
                 "  PRI   45 to 155, r = .93\n"
                 "  WMI   50 to 150, r = .94\n"
                 "  PSI   50 to 150, r = .88\n"
                 "  FSIQ  40 to 160, r = .98\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string help = helpText({row.profile, "program", "1.0", {}});
        // Unlike the test above, this one searches the help as printed, so the padding of the
        // columns counts. The heading before the rows and the blank line after them leave no room
        // for an extra index.
        EXPECT_NE(help.find("indexes:\n" + row.lines + "\nScores and limits are rounded"),
                  std::string::npos)
            << help;
    }
}

}  // namespace
