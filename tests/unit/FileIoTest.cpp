#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "FileTools.h"
#include "platform/IoError.h"

namespace {

// A link to plant at the next temporary name a replacement gives its file, just before it
// makes that name: where a planted link would catch the bytes if anything there followed
// it. Empty `prefix`: nothing to plant.
struct LinkToPlant {
    std::string prefix;  // the temporary names' start, folder included
    std::string target;  // what the planted link names
    std::string plantedAt;
};
LinkToPlant linkToPlant;

}  // namespace

// The program's own calls of linkat come here first (this definition takes the C
// library's place in the test program), then go to the system.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
    if (!linkToPlant.prefix.empty() && std::string_view(to).starts_with(linkToPlant.prefix)) {
        if (::symlink(linkToPlant.target.c_str(), to) == 0) {
            linkToPlant.plantedAt = to;
        }
        linkToPlant.prefix.clear();
    }
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("fileio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }
    std::string pathOf(const std::string& name) const { return (m_dir / name).string(); }
    std::string directory() const { return m_dir.string(); }

    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The message of the IoError that `work` throws, or a failure when it throws none.
    template <typename Work>
    std::string errorOf(Work&& work) {
        try {
            work();
        } catch (const IoError& error) {
            return error.what();
        }
        ADD_FAILURE() << "no IoError";
        return {};
    }

    fs::path m_dir;
};

TEST_F(FileIoTest, ReplacesAndReadsBackExactBytesLeavingNoTemporaryFile) {
    const std::string path = pathOf("out.txt");
    EXPECT_EQ(readRegularFile(path, 100), std::nullopt);
    replaceFileContents(path, "first\r\n", LinkAtPath::Follow);
    replaceFileContents(path, std::string("a\0b", 3), LinkAtPath::Replace);
    EXPECT_EQ(readRegularFile(path, 3), std::string("a\0b", 3));
    EXPECT_EQ(folderNames(), std::vector<std::string>{"out.txt"});
}

TEST_F(FileIoTest, NewFilesFollowTheCreationMaskAndReplacementsKeepTheirPermissions) {
    const std::string path = pathOf("new.txt");
    const mode_t previousMask = umask(027);
    replaceFileContents(path, "x", LinkAtPath::Follow);
    umask(previousMask);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    replaceFileContents(path, "y", LinkAtPath::Follow);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A file for its owner alone, whatever the mask; replaced, it keeps what it has.
    const std::string scores = pathOf("scores.txt");
    replaceFileContents(scores, "100 ", LinkAtPath::Replace, NewFileReaders::OwnerOnly);
    EXPECT_EQ(fs::status(scores).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(scores, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    replaceFileContents(scores, "101 ", LinkAtPath::Replace, NewFileReaders::OwnerOnly);
    EXPECT_EQ(fs::status(scores).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The program's own file regains its owner's read and write when replaced, so that a
// file the user could no longer read does not fail every later start.
TEST_F(FileIoTest, TheProgramsOwnFileRegainsItsOwnersReadAndWrite) {
    const struct {
        const char* name;
        fs::perms before;
        fs::perms after;
    } rows[] = {
        {"write only", fs::perms::owner_write, fs::perms::owner_read | fs::perms::owner_write},
        {"no permission at all", fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
        {"read only, group may read", fs::perms::owner_read | fs::perms::group_read,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
    };
    const std::string scores = pathOf("scores.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        replaceFileContents(scores, "100 ", LinkAtPath::Replace, NewFileReaders::OwnerOnly);
        fs::permissions(scores, row.before);
        replaceFileContents(scores, "101 ", LinkAtPath::Replace, NewFileReaders::OwnerOnly);
        EXPECT_EQ(fs::status(scores).permissions() & fs::perms::all, row.after);
        EXPECT_EQ(readBack(scores), "101 ");
    }
}

// A program killed while it replaces its file leaves no copy of the scores under another
// name: the new file is unnamed until complete, and what a file system without unnamed
// files leaves is removed at the next start.
TEST_F(FileIoTest, KillsDuringReplacementLeaveNoScoresBehind) {
    const std::string scores = pathOf("TOLVANE.txt");
    const std::string text(4096, '7');  // long enough to be caught mid-write now and then
    replaceFileContents(scores, text, LinkAtPath::Replace, NewFileReaders::OwnerOnly);
    std::mt19937 delays(20261216);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                replaceFileContents(scores, text, LinkAtPath::Replace, NewFileReaders::OwnerOnly);
            }
        }
        usleep(static_cast<useconds_t>(microseconds(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    const std::vector<std::string> leftBehind = folderNames();
    removeStaleTemporaries(directory(), "TOLVANE.txt");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"TOLVANE.txt"})
        << "left behind before the clean-up: " << leftBehind.size() - 1;
    EXPECT_EQ(readBack(scores), text);  // whole, never a part
}

TEST_F(FileIoTest, OnlyTheFilesOwnStaleTemporariesAreRemoved) {
    const struct {
        const char* name;
        bool removed;
    } rows[] = {
        {".TOLVANE.txt.tmp-a1B2c3", true},
        {".TOLVANE.txt.tmp-abc", false},      // not six letters
        {".TOLVANE.txt.tmp-abcdefg", false},  // seven
        {".MERROWIN.txt.tmp-a1B2c3", false},  // the other program's
        {".tmp-a1B2c3", false},               // a saved report's, perhaps in use
        {"TOLVANE.txt", false},
    };
    for (const auto& row : rows) {
        replaceFileContents(pathOf(row.name), "100 ", LinkAtPath::Replace);
    }
    fs::create_directory(pathOf(".TOLVANE.txt.tmp-folder"));
    removeStaleTemporaries(directory(), "TOLVANE.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fs::exists(pathOf(row.name)), !row.removed);
    }
    EXPECT_TRUE(fs::is_directory(pathOf(".TOLVANE.txt.tmp-folder")));
}

// A temporary that a running copy still holds locked is its work in progress, not a
// killed write's leftover: the clean-up keeps it until the lock goes with its holder.
TEST_F(FileIoTest, ATemporaryStillLockedByAWriterIsKept) {
    const std::string inProgress = pathOf(".TOLVANE.txt.tmp-w0RK1n");
    const std::string killed = pathOf(".TOLVANE.txt.tmp-k1LLed");
    for (const std::string& path : {inProgress, killed}) {
        replaceFileContents(path, "100 ", LinkAtPath::Replace);
    }
    // Another open file of its own, as another copy of the program has.
    const int writer = ::open(inProgress.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    removeStaleTemporaries(directory(), "TOLVANE.txt");
    EXPECT_TRUE(fs::exists(inProgress));
    EXPECT_FALSE(fs::exists(killed));
    ::close(writer);
    removeStaleTemporaries(directory(), "TOLVANE.txt");
    EXPECT_FALSE(fs::exists(inProgress));
}

// A new file is linked in under its own name once complete: no name but the file's ever
// appears in the folder, so nothing could be left under another.
TEST_F(FileIoTest, ANewFileNeverAppearsUnderATemporaryName) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, directory().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const std::string report = pathOf("report.txt");
    replaceFileContents(report, "TOLVANE.EXE:\r\n", LinkAtPath::Follow);
    std::set<std::string> named;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t count; (count = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            named.insert(event->len > 0 ? event->name : "");
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(named, std::set<std::string>{"report.txt"});
    EXPECT_EQ(readBack(report), "TOLVANE.EXE:\r\n");
}

// A replacement of an existing file has a temporary name between its link and its rename.
// Killed there again and again, it leaves copies of the report; the next save to that file
// removes them, and only them.
TEST_F(FileIoTest, TheNextSaveRemovesWhatKilledSavesOfTheFileLeft) {
    const std::string report = pathOf("report.txt");
    const std::string otherProgramsFile = pathOf(".notes.txt.tmp-a1B2c3");
    replaceFileContents(otherProgramsFile, "kept", LinkAtPath::Follow);
    const std::string text(1 << 16, 'r');
    replaceFileContents(report, text, LinkAtPath::Follow);
    std::mt19937 delays(20261217);
    std::uniform_int_distribution<int> microseconds(0, 3000);
    std::size_t mostLeftBehind = 0;
    for (int kill = 0; kill < 100; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                replaceFileContents(report, text, LinkAtPath::Follow);
            }
        }
        usleep(static_cast<useconds_t>(microseconds(delays)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        mostLeftBehind = std::max(mostLeftBehind, folderNames().size() - 2);
    }
    // Planted as a kill would leave one, for a run that left none.
    replaceFileContents(pathOf(".report.txt.tmp-Q9z8Y7"), text, LinkAtPath::Follow);
    replaceFileContents(report, "saved again", LinkAtPath::Follow);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{".notes.txt.tmp-a1B2c3", "report.txt"}))
        << "most left behind by the kills: " << mostLeftBehind;
    EXPECT_EQ(readBack(report), "saved again");
}

// A file where the folder should be is the cause, told like any other.
TEST_F(FileIoTest, AFileWhereTheFolderShouldBeIsTold) {
    replaceFileContents(pathOf("TOLVANE"), "not a folder", LinkAtPath::Follow);
    replaceFileContents(pathOf("share"), "not a folder", LinkAtPath::Follow);
    const struct {
        const char* name;
        std::string folder;
        std::string cause;
    } rows[] = {
        {"the folder itself", pathOf("TOLVANE"), "File exists"},
        {"a folder on the way", pathOf("share/TOLVANE"), "Not a directory"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(errorOf([&] { createPrivateFolder(row.folder); }),
                  "Cannot create the folder " + row.folder + ": " + row.cause);
    }
    EXPECT_EQ(readBack(pathOf("TOLVANE")), "not a folder");
    createPrivateFolder(pathOf("made"));
    createPrivateFolder(pathOf("made"));  // made already: nothing to say
    EXPECT_TRUE(fs::is_directory(pathOf("made")));
}

// The folder for the user's data names why it could not be made.
TEST_F(FileIoTest, AFolderThatCannotBeMadeNamesTheRealCause) {
    fs::create_directory(pathOf("locked"));
    fs::permissions(pathOf("locked"), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string folder = pathOf("locked/share/TOLVANE");
    const int status = runAsOrdinaryUser([&] {
        try {
            createPrivateFolder(folder);
        } catch (const IoError& error) {
            return std::string(error.what()) ==
                           "Cannot create the folder " + folder + ": Permission denied"
                       ? 0
                       : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    fs::permissions(pathOf("locked"), fs::perms::owner_all);
}

TEST_F(FileIoTest, ALinkIsFollowedOrReplacedAsAsked) {
    const std::string target = pathOf("target.txt");
    const std::string link = pathOf("link.txt");
    replaceFileContents(target, "old", LinkAtPath::Follow);
    fs::create_symlink(target, link);

    replaceFileContents(link, "followed", LinkAtPath::Follow);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBack(target), "followed");

    replaceFileContents(link, "own file", LinkAtPath::Replace);
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readBack(link), "own file");
    EXPECT_EQ(readBack(target), "followed");

    // A link that names itself: followed, it is an error that names it; replaced, it goes.
    const std::string loop = pathOf("loop.txt");
    fs::create_symlink(loop, loop);
    const std::string message =
        errorOf([&] { replaceFileContents(loop, "x", LinkAtPath::Follow); });
    EXPECT_NE(message.find(loop), std::string::npos) << message;
    EXPECT_NE(message.find("symbolic links"), std::string::npos) << message;
    replaceFileContents(loop, "x", LinkAtPath::Replace);
    EXPECT_EQ(readBack(loop), "x");
}

// A replacement of an existing file gives its complete file a temporary name of its own
// before the rename. A link planted at that very name, the moment before the program makes
// it, receives nothing and never takes the file's place: the name is taken anew.
TEST_F(FileIoTest, APlantedLinkNeverReceivesTheBytes) {
    const std::string path = pathOf("TOLVANE.txt");
    const std::string victim = pathOf("victim.txt");
    replaceFileContents(victim, "untouched", LinkAtPath::Follow);
    replaceFileContents(path, "90 ", LinkAtPath::Replace);
    linkToPlant = {pathOf(temporaryNamePrefix("TOLVANE.txt")), victim, {}};
    replaceFileContents(path, "100 85 115 70 130    ", LinkAtPath::Replace);
    const std::string plantedAt = linkToPlant.plantedAt;
    linkToPlant = {};
    ASSERT_FALSE(plantedAt.empty()) << "the replacement never named its file";
    EXPECT_TRUE(fs::is_symlink(plantedAt));
    EXPECT_EQ(readBack(victim), "untouched");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(readBack(path), "100 85 115 70 130    ");
}

TEST_F(FileIoTest, ANameAtTheSystemLimitSaves) {
    for (std::size_t length : {246U, 255U}) {
        const std::string path = pathOf(std::string(length - 4, 'r') + ".txt");
        replaceFileContents(path, "report", LinkAtPath::Follow);
        EXPECT_EQ(readBack(path), "report") << length;
    }
}

TEST_F(FileIoTest, FailedWriteLeavesTheEarlierFileWholeAndNoTemporary) {
    const std::string path = pathOf("kept.txt");
    replaceFileContents(path, "earlier", LinkAtPath::Follow);
    std::string message;
    {
        const FileSizeLimit fullDisk(4);
        message = errorOf([&] { replaceFileContents(path, "later text", LinkAtPath::Follow); });
    }
    EXPECT_EQ(message, "Cannot write " + path + ": File too large");
    EXPECT_EQ(readBack(path), "earlier");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"kept.txt"});
}

// A streamed replacement: the pieces joined, put in place only when the producer is done;
// a producer that fails, or a piece that cannot be written, leaves the earlier file whole;
// and a folder that takes no new file is an error, never a write in place.
TEST_F(FileIoTest, AStreamedReplacementIsWholeOrAbsent) {
    const std::string path = pathOf("streamed.txt");
    replaceFileContents(path, "earlier", LinkAtPath::Follow);
    replaceFileContentsStreamed(path, LinkAtPath::Follow, [&](const ContentsWriter& write) {
        write("first ");
        EXPECT_EQ(readBack(path), "earlier");  // nothing shows before the end
        write("second");
    });
    EXPECT_EQ(readBack(path), "first second");

    const std::string stopped = errorOf([&] {
        replaceFileContentsStreamed(path, LinkAtPath::Follow, [](const ContentsWriter& write) {
            write("part of it");
            throw IoError("Cannot read the input");
        });
    });
    EXPECT_EQ(stopped, "Cannot read the input");
    EXPECT_EQ(readBack(path), "first second");

    std::string full;
    {
        const FileSizeLimit fullDisk(8);
        full = errorOf([&] {
            replaceFileContentsStreamed(path, LinkAtPath::Follow, [](const ContentsWriter& write) {
                write("12345");
                write("67890");
            });
        });
    }
    EXPECT_EQ(full, "Cannot write " + path + ": File too large");
    EXPECT_EQ(readBack(path), "first second");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"streamed.txt"});

    fs::permissions(path, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                             fs::perms::others_exec));
    fs::permissions(m_dir, geteuid() == 0 ? fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec
                                          : fs::perms::owner_read | fs::perms::owner_exec);
    const int status = runAsOrdinaryUser([&] {
        try {
            replaceFileContentsStreamed(path, LinkAtPath::Follow,
                                        [](const ContentsWriter& write) { write("in place"); });
        } catch (const IoError& error) {
            return std::string(error.what()).ends_with(": Permission denied") ? 0 : 2;
        }
        return 1;
    });
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBack(path), "first second");
}

TEST_F(FileIoTest, OnlyARegularFileIsEverReplaced) {
    ASSERT_EQ(mkfifo(pathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(pathOf("folder"));
    fs::create_symlink("/dev/null", pathOf("device-link"));
    for (const auto& row :
         {std::pair{"fifo", LinkAtPath::Replace}, std::pair{"folder", LinkAtPath::Replace},
          std::pair{"device-link", LinkAtPath::Follow}}) {
        SCOPED_TRACE(row.first);
        const std::string path = pathOf(row.first);
        EXPECT_EQ(errorOf([&] { replaceFileContents(path, "x", row.second); }),
                  "Cannot write " + path + ": not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(pathOf("fifo")));
    EXPECT_TRUE(fs::is_directory(pathOf("folder")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"device-link", "fifo", "folder"}));
}

TEST_F(FileIoTest, AReadOnlyFileIsKept) {
    const std::string path = pathOf("readonly.txt");
    replaceFileContents(path, "earlier", LinkAtPath::Follow);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(errorOf([&] { replaceFileContents(path, "later", LinkAtPath::Follow); }),
              "Cannot write " + path + ": Permission denied");
    EXPECT_EQ(readBack(path), "earlier");
}

// Where the folder refuses a temporary file, a file the user may write is written in
// place; one the user may not write is refused as creating it would be.
TEST_F(FileIoTest, AFolderThatTakesNoNewFileStillLetsAWritableFileBeSaved) {
    const std::string writable = pathOf("writable.txt");
    const std::string othersFile = pathOf("others.txt");
    replaceFileContents(writable, "earlier", LinkAtPath::Follow);
    replaceFileContents(othersFile, "earlier", LinkAtPath::Follow);
    fs::permissions(writable, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                 fs::perms::others_exec));
    fs::permissions(othersFile, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
    if (geteuid() == 0) {
        fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    } else {
        fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(othersFile, fs::perms::owner_read);
    }
    const int status = runAsOrdinaryUser([&] {
        try {
            replaceFileContents(writable, "later", LinkAtPath::Follow);
        } catch (const IoError&) {
            return 1;
        }
        try {
            replaceFileContents(othersFile, "later", LinkAtPath::Follow);
        } catch (const IoError& error) {
            return std::string(error.what()).ends_with(": Permission denied") ? 0 : 3;
        }
        return 2;
    });
    fs::permissions(m_dir, fs::perms::owner_all);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBack(writable), "later");
    EXPECT_EQ(readBack(othersFile), "earlier");
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"others.txt", "writable.txt"}));
}

TEST_F(FileIoTest, ReaderTakesOnlyASmallRegularFile) {
    const std::string small = pathOf("small.txt");
    replaceFileContents(small, "100 85 ", LinkAtPath::Follow);
    fs::create_symlink(small, pathOf("link"));
    fs::create_symlink(pathOf("nowhere"), pathOf("dangling"));
    EXPECT_EQ(readRegularFile(small, 7), "100 85 ");
    EXPECT_EQ(readRegularFile(pathOf("link"), 7), "100 85 ");
    EXPECT_EQ(readRegularFile(pathOf("dangling"), 7), std::nullopt);

    ASSERT_EQ(mkfifo(pathOf("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/full", pathOf("endless"));
    fs::create_symlink(pathOf("loop"), pathOf("loop"));
    fs::create_directory(pathOf("folder"));
    const struct {
        const char* name;
        std::string ending;
    } refused[] = {
        {"small.txt", ": the file is larger than 6 bytes"},
        {"fifo", ": not a regular file"},
        {"endless", ": not a regular file"},
        {"folder", ": not a regular file"},
        {"loop", ": Too many levels of symbolic links"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const std::string path = pathOf(row.name);
        const std::string message = errorOf([&] { readRegularFile(path, 6); });
        EXPECT_TRUE(message.starts_with("Cannot ")) << message;
        EXPECT_NE(message.find(path + row.ending), std::string::npos) << message;
    }
}

TEST_F(FileIoTest, DeleteIgnoresMissingFilesAndDirectories) {
    const std::string path = pathOf("gone.txt");
    deleteFileIfPresent(path);
    replaceFileContents(path, "x", LinkAtPath::Replace);
    deleteFileIfPresent(path);
    EXPECT_FALSE(fs::exists(path));
    fs::create_directory(pathOf("dir"));
    deleteFileIfPresent(pathOf("dir"));
    EXPECT_TRUE(fs::is_directory(pathOf("dir")));
}

TEST(GetExeDirectory, IsTheDirectoryHoldingThisTestProgram) {
    const fs::path directory = getExeDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(fs::exists(directory / "unit_tests"));
}

}  // namespace
