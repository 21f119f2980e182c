// score-calculator's command line, run as a user runs it: the two programs' profiles,
// printed by the programs and opened from those files, give their outputs byte for byte;
// a profile with faults, or none, is told on standard error with status 2 and nothing on
// standard output.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <regex>
#include <sstream>

#include "CommandLineRun.h"
#include "ProfileTestFiles.h"

namespace {

const std::string ScoreCalculator = SCORE_CALCULATOR_EXECUTABLE;

class ProfileProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string write(const std::string& name, const std::string& text) const {
        std::string path = m_dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir m_dir;
};

// A PDF's bytes but for the moment it was made, the program that made it, and the byte
// offsets that the program's name moves.
std::string withoutDateAndCreator(const std::string& pdf) {
    static const std::regex Varying(
        R"(/(CreationDate|Creator) \([^)]*\)|\nxref\n[^t]*trailer|startxref\n[0-9]+)");
    return std::regex_replace(pdf, Varying, "");
}

TEST_F(ProfileProgramTest, TheProgramsOwnProfilesGiveTheirOutputsByteForByte) {
    const std::string cases = write("cases.csv",
                                    "id,VCI,POI,PRI,WMI,PSI,FSIQ\n"
                                    "a,100,85,85,115,70,130\n"
                                    "b,50.5,150,150,94.25,149,45\n");
    for (const std::string& program : {Tolvane, Merrowin}) {
        SCOPED_TRACE(program);
        const CommandLineRun printed = runProgram(program, {"--print-profile"});
        ASSERT_EQ(printed.status, 0);
        const std::string profile = write("profile.toml", printed.out);
        const std::vector<std::vector<std::string>> uses = {
            {"--scores", "100,85,115,70,130", "--notes", "Seen twice"},
            {"--scores", "100.5,85,115,70,140", "--pdf", "-"},
            {"--batch", cases},
            {"--batch", cases, "--format", "jsonl", "--unrounded"},
            {"--batch", cases, "--format", "report"},
        };
        for (const std::vector<std::string>& use : uses) {
            SCOPED_TRACE(use[0] + " " + use[1] + " " + use.back());
            const CommandLineRun expected = runProgram(program, use);
            std::vector<std::string> withProfile = {"--profile", profile};
            withProfile.insert(withProfile.end(), use.begin(), use.end());
            const CommandLineRun run = runProgram(ScoreCalculator, withProfile);
            EXPECT_EQ(run.status, expected.status);
            ASSERT_FALSE(expected.out.empty());
            // Compared as a whole, not printed: a PDF is mostly compressed bytes.
            EXPECT_TRUE(withoutDateAndCreator(run.out) == withoutDateAndCreator(expected.out))
                << run.out.substr(0, 200);
        }
        // The profile as read, written out in full, is the file it was read from.
        EXPECT_EQ(runProgram(ScoreCalculator, {profile, "--print-profile"}).out, printed.out);
    }
}

// Without a profile only --help and --version answer; a profile that cannot be used is told
// at each fault's line and column, and nothing reaches standard output.
TEST_F(ProfileProgramTest, AProfileThatCannotBeUsedOrNoneIsMisuse) {
    const std::string bad =
        write("bad.toml",
              "format = 1\ntitle = \"x\"\nbattery = \"B\"\ndescription = \"d\"\n"
              "mean = 100\nsd = -15\nconfidence = 95\n[[index]]\n"
              "label = \"A score:\"\nshort = \"A\"\nlower = 80\nupper = 60\n"
              "reliability = 0.9\n");
    const std::string absent = m_dir.path().toStdString() + "/absent.toml";
    const std::string hint = "; see 'score-calculator --help'\n";
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        {"scores without a profile",
         {"--scores", "100"},
         "score-calculator: --scores needs a profile: --profile FILE" + hint},
        {"--profile without its file",
         {"--scores", "100", "--profile"},
         "score-calculator: --profile needs a file" + hint},
        {"--profile twice",
         {"--profile", bad, "--profile=" + bad, "--scores", "100"},
         "score-calculator: --profile is given twice" + hint},
        {"a profile with faults",
         {"--profile", bad, "--scores", "100"},
         bad + ":6:1: sd is -15; a standard deviation is a positive number\n" + bad +
             ":11:1: the lower bound 80 is not below the upper bound 60\n"},
        {"an absent profile",
         {"--profile", absent, "--print-profile"},
         absent + ": No such file or directory\n"},
        {"a folder for a profile",
         {"--profile", m_dir.path().toStdString(), "--help"},
         m_dir.path().toStdString() + ": not a regular file\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandLineRun run = runProgram(ScoreCalculator, row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }

    const CommandLineRun help = runProgram(ScoreCalculator, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: score-calculator [FILE]\n", 0), 0U) << help.out;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80U) << line;
    }
    const CommandLineRun version = runProgram(ScoreCalculator, {"--version"});
    EXPECT_EQ(version.out, "score-calculator " + runProgram(Tolvane, {"--version"}).out.substr(8));
}

// Where the profile has one index, a lone column is a file of cases: a score on each line,
// with or without its header, reads as the same scores with an id and a delimiter do. Blanks
// between a line's words still part no columns.
TEST_F(ProfileProgramTest, OneIndexFilesNeedNoDelimiter) {
    const std::string profile = profileTestFilePath("one-row.toml");
    const struct {
        const char* name;
        std::string input;
        std::string reference;  // the same cases with ids and a delimiter, when they are scored
    } rows[] = {
        {"a score on each line", "62\n55\n", "id,ATT\n1,62\n2,55\n"},
        {"a header, then a score on each line", "ATT\r\n62\r\n 55 \r\n", "id;ATT\n2;62\n3;55\n"},
        {"two scores parted by a blank", "62 55\n", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandLineRun run =
            runProgram(ScoreCalculator, {"--profile", profile, "--batch", "-"}, row.input);
        if (row.reference.empty()) {
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err,
                      "score-calculator: standard input:1: the first line has no comma, semicolon "
                      "or tab; the columns of a CSV file are parted by one of them\n");
            EXPECT_EQ(run.status, 2);
            continue;
        }
        const CommandLineRun reference =
            runProgram(ScoreCalculator, {"--profile", profile, "--batch", "-"}, row.reference);
        ASSERT_EQ(reference.status, 0) << reference.err;
        EXPECT_EQ(run.out, reference.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// With a profile, --help names its scores and columns, and the usage its --profile, in lines
// that fit a terminal.
TEST_F(ProfileProgramTest, HelpWithAProfileNamesItsIndexes) {
    const CommandLineRun help =
        runProgram(ScoreCalculator, {"--profile", profileTestFilePath("six-rows.toml"), "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("score-calculator --profile FILE --scores SI,VC,BD,MR,DS,CD"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("six scores"), std::string::npos) << help.out;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80U) << line;
    }
}

}  // namespace
