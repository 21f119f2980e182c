/*
 * Follows the worksheet's scores to disk and back: the text they are written as, the reader that
 * takes it apart, the choice of folder, and the class that joins these into save, restore and
 * clear. The tests of text and paths come first and touch no disk. The later ones work in folders
 * under the temporary directory whose names carry the process id, so that two runs at once do not
 * disturb each other, and they delete such a folder before use as well as after.
 */
#include "scoring/EntriesFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>

#include "FileTools.h"
#include "platform/IoError.h"

namespace {

TEST(EntriesFileText, FiveScoresThenBlanksForTheHiddenFields) {
    EXPECT_EQ(entriesFileText({100, 85, 115, 70, 130}), "100 85 115 70 130    ");
    // The five numbers and the blanks between them take 17 characters, and four blanks follow: 17
    // + 4 = 21.
    EXPECT_EQ(entriesFileText({100, 85, 115, 70, 130}).size(), 21U);
    // A very small score is written with an exponent, so the reader has to accept that form too.
    EXPECT_EQ(entriesFileText({98.5, 0.1, 100, -5, 1e-7}), "98.5 0.1 100 -5 1e-07    ");
}

TEST(EntriesFileText, EveryScoreReadsBackAsTheSameDouble) {
    // Values that a short decimal form would change: 100.0 / 3 needs more than "33.3333", 0.1 +
    // 0.2 is not the double 0.3, and 149.99999999999997 is the double just below 150.
    const ScoreArray scores = {100.0 / 3, 0.1 + 0.2, 54.000000001, 149.99999999999997, 45};
    const EntriesReading reading = readEntries(entriesFileText(scores), 5);
    ASSERT_FALSE(reading.malformed);
    EXPECT_EQ(reading.values, std::vector<double>(scores.begin(), scores.end()));
}

// A well-formed text yields exactly as many values as asked for: missing ones become 0 and surplus
// ones are dropped. A malformed number ends the reading, and the values before it are returned
// without zeros to fill up, so "100 abc 90" gives 100 alone. The number at fault adds nothing, not
// even its good beginning: "98,5" gives no value, not 98.
TEST(ReadEntries, ReaderCases) {
    const struct {
        const char* name;
        std::string content;
        std::vector<double> values;
        bool malformed;
    } cases[] = {
        {"one line", "100 85 115 70 130    ", {100, 85, 115, 70, 130}, false},
        {"five lines", "100\r\n85\r\n115\r\n70\r\n130\r\n", {100, 85, 115, 70, 130}, false},
        {"tabs and runs of blanks",
         "\t100   85\t\t115 \t 70     130",
         {100, 85, 115, 70, 130},
         false},
        {"empty file", "", {0, 0, 0, 0, 0}, false},
        {"three numbers", "100 85 115", {100, 85, 115, 0, 0}, false},
        {"seven numbers", "1 2 3 4 5 6 7", {1, 2, 3, 4, 5}, false},
        {"letters in the middle", "100 abc 90", {100}, true},
        {"exponent", "1e2", {100, 0, 0, 0, 0}, false},
        {"negative", "-5", {-5, 0, 0, 0, 0}, false},
        {"plus sign and capital exponent", "+1.5E+1", {15, 0, 0, 0, 0}, false},
        {"code 26 ends the data",
         std::string("100 85") + '\x1a' + " 115 70 130",
         {100, 85, 0, 0, 0},
         false},
        {"trailing point is malformed", "100.", {}, true},
        {"leading point is malformed", ".5", {}, true},
        {"comma is malformed", "98,5", {}, true},
        {"exponent without digits", "1e", {}, true},
        {"beyond a double", "1e999", {}, true},
        {"control characters separate", std::string("100\x01") + "85", {100, 85, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EntriesReading reading = readEntries(c.content, 5);
        EXPECT_EQ(reading.values, c.values);
        EXPECT_EQ(reading.malformed, c.malformed);
    }
}

TEST(ReadEntries, ANumberLongerThanSixtyFourCharactersIsCut) {
    // The first number takes 64 characters and no more. The digits after the cut are not lost but
    // start the next number, so 64 ones followed by "22 7" read as 1.11e63, 22 and 7, with two
    // zeros to fill the five places.
    const std::string digits(64, '1');
    const EntriesReading reading = readEntries(digits + "22 7", 5);
    ASSERT_FALSE(reading.malformed);
    ASSERT_EQ(reading.values.size(), 5U);
    EXPECT_DOUBLE_EQ(reading.values[0], 1.1111111111111111e63);
    EXPECT_EQ(reading.values[1], 22);
    EXPECT_EQ(reading.values[2], 7);
}

// A whole score comes back without a point or added zeros.
TEST(RestoredFieldText, GeneralFormWithAPoint) {
    EXPECT_EQ(restoredFieldText(100), "100");
    EXPECT_EQ(restoredFieldText(98.5), "98.5");
    EXPECT_EQ(restoredFieldText(-5), "-5");
    EXPECT_EQ(restoredFieldText(0), "0");
}

TEST(EntriesFilePath, InTheFolderOrTheWorkingFolderWhenNoneIsKnown) {
    const struct {
        const char* name;
        std::string folder;
        std::string path;
    } rows[] = {
        {"a folder", "/opt/scores", "/opt/scores/TOLVANE.txt"},
        {"a folder with points in its name", "/my.exe.files", "/my.exe.files/TOLVANE.txt"},
        {"no folder known", "", "TOLVANE.txt"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The name is joined to the folder as it stands, so ".exe" inside a folder's name changes
        // nothing. With no folder the result is the bare name: a slash before it would point to
        // the root directory.
        EXPECT_EQ(entriesFilePath(row.folder, "TOLVANE.txt"), row.path);
    }
}

TEST(UserDataDirectory, FollowsTheXdgRulesAndIgnoresARelativeDataHome) {
    const struct {
        const char* name;
        // The value is passed in as an argument, so no row has to change the environment of the
        // test process; a null pointer means the variable is not set, and an empty value counts
        // the same.
        const char* xdgDataHome;
        std::string expected;
    } rows[] = {
        {"unset", nullptr, "/home/ann/.local/share/TOLVANE"},
        {"empty", "", "/home/ann/.local/share/TOLVANE"},
        {"absolute", "/data/ann", "/data/ann/TOLVANE"},
        {"relative, invalid", "rel/data", "/home/ann/.local/share/TOLVANE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(userDataDirectory(row.xdgDataHome, "/home/ann", "TOLVANE"), row.expected);
    }
}

// A copy run from a folder of its own keeps its entries beside it; an installed program,
// whose folder the user may not write, keeps them in the user's data folder, made private.
TEST(ChooseEntriesDirectory, BesideTheProgramWhereWritableElseTheUsersOwnFolder) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("entries-dir-" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path program = root / "bin";
    const fs::path userData = root / "home" / "share" / "TOLVANE";
    fs::create_directories(program);

    EXPECT_EQ(chooseEntriesDirectory(program.string(), userData.string()), program.string());
    // Choosing the program's folder must not leave an unused data folder behind.
    EXPECT_FALSE(fs::exists(userData));

    // An installed program: its folder is the system's, the user is not its owner.
    fs::permissions(root, fs::perms::all);
    // When the tests run as root, the child becomes another user, and taking the write right from
    // group and others is enough to shut it out.
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    // Otherwise the child keeps the user who owns the folder, so the owner's write right has to go
    // as well.
    if (geteuid() != 0) {
        fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec);
    }
    // A failed expectation inside the child would be lost with its copy of the memory, so the
    // child reports through its exit code: 1 for the wrong folder, 2 for a missing folder or wrong
    // rights, 3 for a different second answer, 4 for an IoError. 125 means the child did not start
    // or did not end normally.
    const int status = runAsOrdinaryUser([&] {
        try {
            if (chooseEntriesDirectory(program.string(), userData.string()) != userData.string()) {
                return 1;
            }
            struct stat info {};
            // The mask drops the file type bits, which st_mode holds beside the rights.
            if (stat(userData.c_str(), &info) != 0 || (info.st_mode & 0777) != 0700) {
                return 2;
            }
            // The folder made once is used as it stands the next time.
            return chooseEntriesDirectory(program.string(), userData.string()) == userData.string()
                       ? 0
                       : 3;
        } catch (const IoError&) {
            return 4;
        }
    });
    // An expectation that lets the test go on, so that the folders are removed after a failure
    // too.
    EXPECT_EQ(status, 0);
    fs::permissions(program, fs::perms::owner_all);
    fs::remove_all(root);
}

// Where the user's data folder cannot be made because a file stands at its place, start-up
// says so as it says every other cause, and a later write of the entries names the same
// cause and folder instead of a missing file.
TEST(ChooseEntriesDirectory, AFileWhereTheFolderShouldBeIsTheCauseTold) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("entries-file-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "share");
    const fs::path userData = root / "share" / "TOLVANE";
    replaceFileContents(userData.string(), "in the way", LinkAtPath::Follow);
    const std::string expected = "Cannot create the folder " + userData.string() + ": File exists";

    // Stays empty when nothing is thrown, so a missing error fails the comparison below as a wrong
    // text would.
    std::string atStart;
    try {
        chooseEntriesDirectory("", userData.string());
    } catch (const IoError& error) {
        atStart = error.what();
    }
    EXPECT_EQ(atStart, expected);

    std::string atCompute;
    try {
        writeEntriesFile(userData.string(), "TOLVANE.txt", {100, 85, 115, 70, 130});
    } catch (const IoError& error) {
        atCompute = error.what();
    }
    EXPECT_EQ(atCompute, expected);
    // Neither failed attempt may replace or empty the file that was in the way.
    EXPECT_EQ(readBack(userData.string()), "in the way");

    // Once the file is gone, the next write makes the folder, for its owner alone.
    fs::remove(userData);
    // No folder is chosen first here: the write itself has to create the missing one.
    writeEntriesFile(userData.string(), "TOLVANE.txt", {100, 85, 115, 70, 130});
    EXPECT_EQ(readBack((userData / "TOLVANE.txt").string()), "100 85 115 70 130    ");
    EXPECT_EQ(fs::status(userData).permissions() & fs::perms::all, fs::perms::owner_all);
    fs::remove_all(root);
}

// The worksheet's one entries file: what a save writes, a restore gives back, and a clear
// removes, with the copies a killed program left beside it.
class EntriesFileUnit : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string folder() const { return m_folder.string(); }
    std::string inFolder(const std::string& name) const { return (m_folder / name).string(); }

    // Declared before the entries file, which is built from it; members are initialised in the
    // order of declaration.
    const std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("entries-unit-" + std::to_string(getpid()));
    const EntriesFile m_file{m_folder.string(), "TOLVANE.txt"};
};

TEST_F(EntriesFileUnit, ASaveIsRestoredAsTheFieldsShowItAndOnlyItsOwnerReadsIt) {
    m_file.save({100, 85.5, 115, 70, 130});
    EXPECT_EQ(m_file.path(), inFolder("TOLVANE.txt"));
    struct stat info {};
    ASSERT_EQ(stat(m_file.path().c_str(), &info), 0);
    // Read and write for the owner, nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    const EntriesFile::Restored restored = m_file.restore(5);
    EXPECT_EQ(restored.fieldTexts, (std::vector<std::string>{"100", "85.5", "115", "70", "130"}));
    EXPECT_FALSE(restored.malformed);
}

TEST_F(EntriesFileUnit, NoFileRestoresNothingAndAMalformedNumberStopsTheTexts) {
    // An absent file gives no texts at all, whereas the reader turns an empty content into five
    // zeros; the two cases stay distinguishable.
    EXPECT_TRUE(m_file.restore(5).fieldTexts.empty());
    EXPECT_FALSE(m_file.restore(5).malformed);
    replaceFileContents(m_file.path(), "100 85 x 70 130", LinkAtPath::Follow);
    const EntriesFile::Restored restored = m_file.restore(5);
    // The "x" in third place ends the list, so the valid 70 and 130 behind it are not restored
    // either.
    EXPECT_EQ(restored.fieldTexts, (std::vector<std::string>{"100", "85"}));
    EXPECT_TRUE(restored.malformed);
}

TEST_F(EntriesFileUnit, RestoreAndClearRemoveTheCopiesAKilledWriteLeftAndNothingElse) {
    const std::string stale = inFolder(temporaryNamePrefix("TOLVANE.txt") + "a1b2c3");
    // Another battery's entries in the same folder, which the sweep has to leave alone.
    const std::string other = inFolder("MERROWIN.txt");
    replaceFileContents(other, "90 ", LinkAtPath::Follow);
    replaceFileContents(stale, "half", LinkAtPath::Follow);
    // Called for its side effect. No entries file exists yet, so the leftovers have to go even
    // when there is nothing to restore.
    m_file.restore(5);
    EXPECT_FALSE(std::filesystem::exists(stale));

    m_file.save({100, 85, 115, 70, 130});
    // Put back because the restore above removed it; clear now has both the entries file and a
    // leftover to delete.
    replaceFileContents(stale, "half", LinkAtPath::Follow);
    m_file.clear();
    EXPECT_FALSE(std::filesystem::exists(m_file.path()));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(readBack(other), "90 ");
}

}  // namespace
