/*
 * Checks how the five scores travel between the worksheet's fields and the entries file: Compute
 * writes them, the next start reads them back, and Clear Data deletes the file. A test usually
 * plants something in the fixture's temporary folder, calls start(), works the worksheet, and then
 * compares the files, the fields and the recorded prompts. The folder outlives the windows, so a
 * second start() within a test stands for the next run of the program. Whatever start-up should
 * find must therefore be in place before start(), while obstacles meant for Compute alone are put
 * there after it. The last test turns to the files that Save Output leaves beside a report.
 */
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
    // Element 0 holds field 1 and element 4 holds field 5; an empty field gives an empty string,
    // which the tests tell apart from a restored "0".
    std::vector<std::string> fieldTexts() {
        std::vector<std::string> texts;
        for (int k = 1; k <= 5; ++k) {
            texts.push_back(scoreField(k)->text().toStdString());
        }
        return texts;
    }
    // The path follows m_profile, which start() sets. Before the first start() it is the Tolvane
    // profile's, so a file written then is the one that a plain start() reads.
    void writeEntries(const std::string& content) {
        replaceFileContents(entriesPath(), content, LinkAtPath::Replace);
    }
    // Starts the program with its entries in this folder, as start-up does when it chose it.
    void startIn(const std::string& entriesDirectory) {
        // The fixture's own start() opens windows on the temporary folder first; they are then
        // exchanged for windows on the given one. entriesPath() still names the file in the
        // temporary folder, so callers build their own path.
        start();
        // Both pointers lead into the windows that the assignment below destroys, so they are
        // cleared first and taken anew afterwards.
        m_viewer = nullptr;
        m_worksheet = nullptr;
        m_windows = std::make_unique<ProgramWindows>(tolvaneProfile(), prompts, printer,
                                                     entriesDirectory, [] {});
        m_worksheet = &m_windows->worksheet();
        m_viewer = &m_windows->viewer();
        m_worksheet->show();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_worksheet));
        activate(m_worksheet);
    }
};

TEST_F(EntriesCycleTest, ComputeStoresAndTheNextStartRestores) {
    start();
    EXPECT_EQ(focused(), scoreField(1));
    computeWorkedExample();
    // Compared to the byte, including the four blanks at the end.
    EXPECT_EQ(readBack(entriesPath()), "100 85 115 70 130    ");

    start();  // the next run of the program
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    // With scores restored the focus goes to the last field, and with none to the first.
    EXPECT_EQ(focused(), scoreField(5));
    EXPECT_TRUE(prompts.shown.empty());

    click("clearButton");
    EXPECT_FALSE(std::filesystem::exists(entriesPath()));
    start();
    // A missing file leaves the fields empty, whereas an empty file fills them with zeros, as
    // RestoredValuesAreShownAsNumbers shows.
    EXPECT_EQ(fieldTexts(), std::vector<std::string>(5, ""));
    EXPECT_EQ(focused(), scoreField(1));
}

// A copy of the scores that a program killed while writing left under a temporary name is
// removed at the next start, and by Clear Data; a file of another name is kept.
TEST_F(EntriesCycleTest, StartAndClearDataRemoveWhatAKilledWriteLeftBehind) {
    // The temporary name is a dot, the name of the final file, ".tmp-" and six characters. The
    // second path differs only in the final file's name, so it shows that the clean-up goes by
    // that name.
    const std::string stale = directory() + "/.TOLVANE.txt.tmp-a1B2c3";
    const std::string other = directory() + "/.results.txt.tmp-a1B2c3";
    for (const std::string& path : {stale, other}) {
        replaceFileContents(path, "100 85 115 70 130    ", LinkAtPath::Follow);
    }
    start();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));

    // Planted again because start() has just removed it; this time only Clear Data can.
    replaceFileContents(stale, "100 85 115 70 130    ", LinkAtPath::Follow);
    click("clearButton");
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(EntriesCycleTest, EachProgramKeepsItsOwnFile) {
    start(merrowinProfile());
    computeWorkedExample();
    EXPECT_TRUE(std::filesystem::exists(directory() + "/MERROWIN.txt"));
    EXPECT_FALSE(std::filesystem::exists(directory() + "/TOLVANE.txt"));
}

TEST_F(EntriesCycleTest, FailedValidationLeavesTheFileAsItWas) {
    start();
    // Written after start(), so the fields stay empty instead of being filled with 90 to 94.
    // Fields 4 and 5 are not typed into below and remain empty as well.
    writeEntries("90 91 92 93 94");
    typeScores({"100", "85", "abc"});  // refused keys leave field 3 empty
    click("computeButton");
    EXPECT_EQ(readBack(entriesPath()), "90 91 92 93 94");
}

TEST_F(EntriesCycleTest, RestoredValuesAreShownAsNumbers) {
    // Values come back in their shortest form, so "0100" and "100.0" both show as 100 and "98.50"
    // as 98.5. Numbers missing at the end count as 0.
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
        writeEntries(c.content);
        start();
        EXPECT_EQ(fieldTexts(), c.fields);
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(EntriesCycleTest, MalformedNumberShowsTheErrorAndKeepsWhatWasRead) {
    writeEntries("100 abc 90");
    start();
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"Invalid numeric input."});
    // Reading stops at "abc": the 100 before it is kept, the 90 after it is not used, and the
    // remaining fields stay empty rather than showing 0.
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"100", "", "", "", ""}));
    EXPECT_TRUE(m_worksheet->isVisible());
    // The sixth field must exist but be hidden; find() would record a failure if there were no
    // such child.
    EXPECT_FALSE(scoreField(6)->isVisible());
}

TEST_F(EntriesCycleTest, PastedBlankAndTrailingPointRestoreAsTheScore) {
    start();
    typeScores({"100.", "85", "115", "70", "130"});
    // setText sends no key events, so it gets past the filter as a paste would. Blanks separate
    // the scores in the file, so "1 00" written as it stands would come back as 1 and 0 and push
    // every later score one field along.
    scoreField(1)->setText(QStringLiteral("1 00"));  // pasted: the key filter refuses blanks
    scoreField(2)->setText(QStringLiteral("85."));
    click("computeButton");
    start();
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    EXPECT_TRUE(prompts.errors().empty());
}

// What stands at the entries file's place is not always a file the program wrote: start-up
// neither hangs nor reads without end, says what it found, and opens the worksheet.
TEST_F(EntriesCycleTest, AnythingButASmallRegularFileIsReportedAtStartUp) {
    namespace fs = std::filesystem;
    // Opening a FIFO to read normally waits for a writer, and /dev/full yields zero bytes without
    // end, so a plain open and read would never finish on either.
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
             // One byte past the limit, the smallest size that must be refused.
             replaceFileContents(p, std::string(MaxEntriesFileBytes + 1, ' '), LinkAtPath::Replace);
         },
         ": the file is larger than 65536 bytes."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.shown.clear();
        // Removes a link itself and not what it points to, and does nothing when the path is
        // empty, as on the first pass.
        fs::remove(entriesPath());
        c.make(entriesPath());
        start();
        ASSERT_EQ(prompts.errors().size(), 1U);
        // Only the start and the end of the message are fixed here; the words between "Cannot "
        // and the path are left open.
        EXPECT_TRUE(prompts.errors()[0].starts_with("Cannot "));
        EXPECT_TRUE(prompts.errors()[0].ends_with(entriesPath() + c.ending)) << prompts.errors()[0];
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_EQ(fieldTexts(), std::vector<std::string>(5, ""));
    }
}

TEST_F(EntriesCycleTest, ComputeNeverReplacesAFifo) {
    ASSERT_EQ(mkfifo(entriesPath().c_str(), 0600), 0);
    start();
    // Start-up has already reported the FIFO, so the list is emptied to leave only what Compute
    // says.
    prompts.shown.clear();
    computeWorkedExample();
    EXPECT_EQ(prompts.errors(),
              std::vector<std::string>{"Cannot write " + entriesPath() + ": not a regular file."});
    EXPECT_TRUE(std::filesystem::is_fifo(entriesPath()));
    EXPECT_FALSE(m_viewer->isVisible());
}

// The entries file is the program's own: a link at its place is read through, then
// replaced by the program's file, and whatever it pointed to is left as it was.
TEST_F(EntriesCycleTest, ALinkAtThePlaceIsReplacedAndItsTargetKept) {
    const std::string elsewhere = directory() + "/someone-elses.txt";
    replaceFileContents(elsewhere, "90 91 92 93 94 ", LinkAtPath::Follow);
    std::filesystem::create_symlink(elsewhere, entriesPath());
    start();
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"90", "91", "92", "93", "94"}));
    computeWorkedExample();
    // is_symlink looks at the entry itself, so a link that had merely been written through would
    // still be found here.
    EXPECT_FALSE(std::filesystem::is_symlink(entriesPath()));
    EXPECT_EQ(readBack(entriesPath()), "100 85 115 70 130    ");
    EXPECT_EQ(readBack(elsewhere), "90 91 92 93 94 ");
    EXPECT_TRUE(prompts.errors().empty());
}

TEST_F(EntriesCycleTest, FailedWriteKeepsTheEarlierFileAndGivesNoReport) {
    for (bool blockFinal : {false, true}) {
        SCOPED_TRACE(blockFinal ? "directory at the file" : "full disk");
        prompts.shown.clear();
        // remove_all takes away a file or a whole directory, so each pass starts with nothing at
        // the path and empty fields.
        std::filesystem::remove_all(entriesPath());
        start();
        if (blockFinal) {
            // Made after start(), so that start-up has nothing to report and the single error
            // expected below comes from Compute.
            std::filesystem::create_directory(entriesPath());
            computeWorkedExample();
        } else {
            writeEntries("90 91 92 93 94 ");
            // Declared after writeEntries, whose 15 bytes would exceed the limit too. The 21 bytes
            // Compute wants to write do not fit in 10, and the earlier scores must survive the
            // attempt.
            const FileSizeLimit fullDisk(10);
            computeWorkedExample();
        }
        ASSERT_EQ(prompts.errors().size(), 1U);
        EXPECT_NE(prompts.errors()[0].find(entriesPath()), std::string::npos);
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(resultsEdit()->toPlainText().isEmpty());
        if (!blockFinal) {
            EXPECT_EQ(readBack(entriesPath()), "90 91 92 93 94 ");
        }
    }
}

// A data folder that cannot be made (start-up told why) is named with its real cause by
// Compute, which shows no report; one that went away since start-up is made again.
TEST_F(EntriesCycleTest, ComputeNamesTheDataFolderThatCannotBeMade) {
    namespace fs = std::filesystem;
    // A plain file named "share" makes any path below it fail with "Not a directory", which the
    // second row uses.
    replaceFileContents(directory() + "/share", "in the way", LinkAtPath::Follow);
    const struct {
        const char* name;
        std::string folder;
        std::string error;  // empty: the Compute succeeds
    } rows[] = {
        {"a file at the folder's place", directory() + "/TOLVANE",
         "Cannot create the folder " + directory() + "/TOLVANE: File exists."},
        {"a file at a parent's place", directory() + "/share/TOLVANE",
         "Cannot create the folder " + directory() + "/share/TOLVANE: Not a directory."},
        {"a folder removed since start-up", directory() + "/gone/TOLVANE", ""},
    };
    // The first row's folder path is itself taken by a file, hence "File exists" there.
    replaceFileContents(rows[0].folder, "in the way", LinkAtPath::Follow);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before startIn and not again before Compute, so the exact comparison below also
        // shows that opening the windows added no error of its own.
        prompts.shown.clear();
        startIn(row.folder);
        computeWorkedExample();
        if (row.error.empty()) {
            EXPECT_TRUE(prompts.errors().empty());
            // Neither "gone" nor the folder inside it exists, so Compute has to make both levels
            // before it can write.
            EXPECT_EQ(readBack(row.folder + "/TOLVANE.txt"), "100 85 115 70 130    ");
            EXPECT_TRUE(m_viewer->isVisible());
            continue;
        }
        EXPECT_EQ(prompts.errors(), std::vector<std::string>{row.error});
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(resultsEdit()->toPlainText().isEmpty());
    }
    // The file that stood in the way must not have been replaced or emptied by the attempt to make
    // the folder.
    EXPECT_EQ(readBack(rows[0].folder), "in the way");
}

// Save Output removes what killed saves of the same file left in the folder it saves to,
// except a temporary another running copy still holds while writing it.
TEST_F(EntriesCycleTest, SaveOutputRemovesWhatKilledSavesOfTheFileLeft) {
    start();
    computeWorkedExample();
    const std::string report = directory() + "/report.txt";
    const std::string killed = directory() + "/.report.txt.tmp-k1LLed";
    const std::string inProgress = directory() + "/.report.txt.tmp-w0RK1n";
    const std::string otherFile = directory() + "/.notes.txt.tmp-a1B2c3";
    for (const std::string& path : {killed, inProgress, otherFile}) {
        replaceFileContents(path, "an earlier report", LinkAtPath::Follow);
    }
    // Opened without O_TRUNC, so the contents stay as they are.
    const int writer = ::open(inProgress.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // A flock lock belongs to the open file description, so it also holds against another open
    // within this same process. That lets the test play the other running copy; the descriptor
    // must stay open until the save is over, as closing it releases the lock.
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    prompts.saveAnswer = report;
    click("saveButton");
    ::close(writer);
    EXPECT_TRUE(prompts.errors().empty());
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(inProgress));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    // The saved file ends its lines with CR LF while the box holds LF alone, so "a\nb" on screen
    // is expected as "a\r\nb" on disk. toPlainText returns a copy, and replace leaves the box
    // unchanged.
    EXPECT_EQ(readBack(report), resultsEdit()
                                    ->toPlainText()
                                    .replace(QLatin1Char('\n'), QStringLiteral("\r\n"))
                                    .toStdString());
}

}  // namespace
