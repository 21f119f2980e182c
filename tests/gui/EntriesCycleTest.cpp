#include <sys/file.h>
#include <sys/stat.h>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

#include "FileTools.h"
#include "GuiFixture.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"

namespace {

class EntriesCycleTest : public GuiFixture {
protected:
    std::vector<std::string> FieldTexts() {
        std::vector<std::string> texts;
        for (int k = 1; k <= 5; ++k) {
            texts.push_back(Field(k)->text().toStdString());
        }
        return texts;
    }
    void WriteEntries(const std::string& content) {
        ReplaceFileContents(EntriesPath(), content, LinkAtPath::Replace);
    }
    // Starts the program with its entries in this folder, as start-up does when it chose it.
    void StartIn(const std::string& entriesDirectory) {
        Start();
        m_viewer = nullptr;
        m_worksheet = nullptr;
        m_windows = std::make_unique<ProgramWindows>(TolvaneProfile(), prompts, printer,
                                                     entriesDirectory, [] {});
        m_worksheet = &m_windows->worksheet();
        m_viewer = &m_windows->viewer();
        m_worksheet->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_worksheet));
        Activate(m_worksheet);
    }
};

TEST_F(EntriesCycleTest, ComputeStoresAndTheNextStartRestores) {
    Start();
    EXPECT_EQ(Focused(), Field(1));
    ComputeWorkedExample();
    EXPECT_EQ(ReadBack(EntriesPath()), "100 85 115 70 130    ");

    Start();  // the next run of the program
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    EXPECT_EQ(Focused(), Field(5));
    EXPECT_TRUE(prompts.shown.empty());

    Click("clearButton");
    EXPECT_FALSE(std::filesystem::exists(EntriesPath()));
    Start();
    EXPECT_EQ(FieldTexts(), std::vector<std::string>(5, ""));
    EXPECT_EQ(Focused(), Field(1));
}

// A copy of the scores that a program killed while writing left under a temporary name is
// removed at the next start, and by Clear Data; a file of another name is kept.
TEST_F(EntriesCycleTest, StartAndClearDataRemoveWhatAKilledWriteLeftBehind) {
    const std::string stale = Directory() + "/.TOLVANE.txt.tmp-a1B2c3";
    const std::string other = Directory() + "/.results.txt.tmp-a1B2c3";
    for (const std::string& path : {stale, other}) {
        ReplaceFileContents(path, "100 85 115 70 130    ", LinkAtPath::Follow);
    }
    Start();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));

    ReplaceFileContents(stale, "100 85 115 70 130    ", LinkAtPath::Follow);
    Click("clearButton");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(EntriesCycleTest, EachProgramKeepsItsOwnFile) {
    Start(MerrowinProfile());
    ComputeWorkedExample();
    EXPECT_TRUE(std::filesystem::exists(Directory() + "/MERROWIN.txt"));
    EXPECT_FALSE(std::filesystem::exists(Directory() + "/TOLVANE.txt"));
}

TEST_F(EntriesCycleTest, FailedValidationLeavesTheFileAsItWas) {
    Start();
    WriteEntries("90 91 92 93 94");
    TypeScores({"100", "85", "abc"});  // refused keys leave field 3 empty
    Click("computeButton");
    EXPECT_EQ(ReadBack(EntriesPath()), "90 91 92 93 94");
}

TEST_F(EntriesCycleTest, RestoredValuesAreShownAsNumbers) {
    const struct {
        const char* name;
        std::string content;
        std::vector<std::string> fields;
    } cases[] = {
        {"five lines", "0100\n100.0\n98.50\n70\n130\n", {"100", "100", "98.5", "70", "130"}},
        {"empty file", "", {"0", "0", "0", "0", "0"}},
        {"three numbers", "100 85 115", {"100", "85", "115", "0", "0"}},
        {"exponent and sign", "1e2 -5 1 1 1", {"100", "-5", "1", "1", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEntries(c.content);
        Start();
        EXPECT_EQ(FieldTexts(), c.fields);
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(EntriesCycleTest, MalformedNumberShowsTheErrorAndKeepsWhatWasRead) {
    WriteEntries("100 abc 90");
    Start();
    EXPECT_EQ(prompts.Errors(), std::vector<std::string>{"Invalid numeric input."});
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"100", "", "", "", ""}));
    EXPECT_TRUE(m_worksheet->isVisible());
    EXPECT_FALSE(Field(6)->isVisible());
}

TEST_F(EntriesCycleTest, PastedBlankAndTrailingPointRestoreAsTheScore) {
    Start();
    TypeScores({"100.", "85", "115", "70", "130"});
    Field(1)->setText(QStringLiteral("1 00"));  // pasted: the key filter refuses blanks
    Field(2)->setText(QStringLiteral("85."));
    Click("computeButton");
    Start();
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    EXPECT_TRUE(prompts.Errors().empty());
}

// What stands at the entries file's place is not always a file the program wrote: start-up
// neither hangs nor reads without end, says what it found, and opens the worksheet.
TEST_F(EntriesCycleTest, AnythingButASmallRegularFileIsReportedAtStartUp) {
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string ending;
    } cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         ": not a regular file."},
        {"link to an endless device",
         [](const std::string& p) { fs::create_symlink("/dev/full", p); }, ": not a regular file."},
        {"link to itself", [](const std::string& p) { fs::create_symlink(p, p); },
         ": Too many levels of symbolic links."},
        {"oversized file",
         [](const std::string& p) {
             ReplaceFileContents(p, std::string(MaxEntriesFileBytes + 1, ' '), LinkAtPath::Replace);
         },
         ": the file is larger than 65536 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        fs::remove(EntriesPath());
        c.make(EntriesPath());
        Start();
        ASSERT_EQ(prompts.Errors().size(), 1U);
        EXPECT_TRUE(prompts.Errors()[0].starts_with("Cannot "));
        EXPECT_TRUE(prompts.Errors()[0].ends_with(EntriesPath() + c.ending)) << prompts.Errors()[0];
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_EQ(FieldTexts(), std::vector<std::string>(5, ""));
    }
}

TEST_F(EntriesCycleTest, ComputeNeverReplacesAFifo) {
    ASSERT_EQ(mkfifo(EntriesPath().c_str(), 0600), 0);
    Start();
    prompts.shown.clear();
    ComputeWorkedExample();
    EXPECT_EQ(prompts.Errors(),
              std::vector<std::string>{"Cannot write " + EntriesPath() + ": not a regular file."});
    EXPECT_TRUE(std::filesystem::is_fifo(EntriesPath()));
    EXPECT_FALSE(m_viewer->isVisible());
}

// The entries file is the program's own: a link at its place is read through, then
// replaced by the program's file, and whatever it pointed to is left as it was.
TEST_F(EntriesCycleTest, ALinkAtThePlaceIsReplacedAndItsTargetKept) {
    const std::string elsewhere = Directory() + "/someone-elses.txt";
    ReplaceFileContents(elsewhere, "90 91 92 93 94 ", LinkAtPath::Follow);
    std::filesystem::create_symlink(elsewhere, EntriesPath());
    Start();
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"90", "91", "92", "93", "94"}));
    ComputeWorkedExample();
    EXPECT_FALSE(std::filesystem::is_symlink(EntriesPath()));
    EXPECT_EQ(ReadBack(EntriesPath()), "100 85 115 70 130    ");
    EXPECT_EQ(ReadBack(elsewhere), "90 91 92 93 94 ");
    EXPECT_TRUE(prompts.Errors().empty());
}

TEST_F(EntriesCycleTest, FailedWriteKeepsTheEarlierFileAndGivesNoReport) {
    for (bool blockFinal : {false, true}) {
        SCOPED_TRACE(blockFinal ? "directory at the file" : "full disk");
        prompts.shown.clear();
        std::filesystem::remove_all(EntriesPath());
        Start();
        if (blockFinal) {
            std::filesystem::create_directory(EntriesPath());
            ComputeWorkedExample();
        } else {
            WriteEntries("90 91 92 93 94 ");
            const FileSizeLimit fullDisk(10);
            ComputeWorkedExample();
        }
        ASSERT_EQ(prompts.Errors().size(), 1U);
        EXPECT_NE(prompts.Errors()[0].find(EntriesPath()), std::string::npos);
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(Results()->toPlainText().isEmpty());
        if (!blockFinal) {
            EXPECT_EQ(ReadBack(EntriesPath()), "90 91 92 93 94 ");
        }
    }
}

// A data folder that cannot be made (start-up told why) is named with its real cause by
// Compute, which shows no report; one that went away since start-up is made again.
TEST_F(EntriesCycleTest, ComputeNamesTheDataFolderThatCannotBeMade) {
    namespace fs = std::filesystem;
    ReplaceFileContents(Directory() + "/share", "in the way", LinkAtPath::Follow);
    const struct {
        const char* name;
        std::string folder;
        std::string error;  // empty: the Compute succeeds
    } rows[] = {
        {"a file at the folder's place", Directory() + "/TOLVANE",
         "Cannot create the folder " + Directory() + "/TOLVANE: File exists."},
        {"a file at a parent's place", Directory() + "/share/TOLVANE",
         "Cannot create the folder " + Directory() + "/share/TOLVANE: Not a directory."},
        {"a folder removed since start-up", Directory() + "/gone/TOLVANE", ""},
    };
    ReplaceFileContents(rows[0].folder, "in the way", LinkAtPath::Follow);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompts.shown.clear();
        StartIn(row.folder);
        ComputeWorkedExample();
        if (row.error.empty()) {
            EXPECT_TRUE(prompts.Errors().empty());
            EXPECT_EQ(ReadBack(row.folder + "/TOLVANE.txt"), "100 85 115 70 130    ");
            EXPECT_TRUE(m_viewer->isVisible());
            continue;
        }
        EXPECT_EQ(prompts.Errors(), std::vector<std::string>{row.error});
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(Results()->toPlainText().isEmpty());
    }
    EXPECT_EQ(ReadBack(rows[0].folder), "in the way");
}

// Save Output removes what killed saves of the same file left in the folder it saves to,
// except a temporary another running copy still holds while writing it.
TEST_F(EntriesCycleTest, SaveOutputRemovesWhatKilledSavesOfTheFileLeft) {
    Start();
    ComputeWorkedExample();
    const std::string report = Directory() + "/report.txt";
    const std::string killed = Directory() + "/.report.txt.tmp-k1LLed";
    const std::string inProgress = Directory() + "/.report.txt.tmp-w0RK1n";
    const std::string otherFile = Directory() + "/.notes.txt.tmp-a1B2c3";
    for (const std::string& path : {killed, inProgress, otherFile}) {
        ReplaceFileContents(path, "an earlier report", LinkAtPath::Follow);
    }
    const int writer = ::open(inProgress.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    prompts.saveAnswer = report;
    Click("saveButton");
    ::close(writer);
    EXPECT_TRUE(prompts.Errors().empty());
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(inProgress));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_EQ(
        ReadBack(report),
        Results()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
}

}  // namespace
