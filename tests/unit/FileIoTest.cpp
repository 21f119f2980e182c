#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/IoError.h"
#include "platform/Prompts.h"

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
    void TearDown() override { fs::remove_all(m_dir); }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

TEST_F(FileIoTest, ReplacesAndReadsBackExactBytes) {
    const std::string path = PathOf("out.txt");
    EXPECT_EQ(ReadWholeFile(path), std::nullopt);
    ReplaceFileContents(path, "first\r\n");
    ReplaceFileContents(path, std::string("a\0b", 3));
    EXPECT_EQ(ReadWholeFile(path), std::string("a\0b", 3));
    EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
}

TEST_F(FileIoTest, ReplacementKeepsPermissionsAndFollowsLinks) {
    const std::string target = PathOf("target.txt");
    ReplaceFileContents(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = PathOf("link.txt");
    fs::create_symlink(target, link);
    ReplaceFileContents(link, "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileIoTest, FailedReplacementLeavesTheEarlierFileWhole) {
    const std::string path = PathOf("kept.txt");
    ReplaceFileContents(path, "earlier");
    // As root, permission bits stop nothing; a directory in the way does.
    fs::create_directory(TemporaryPathFor(path));
    EXPECT_THROW(ReplaceFileContents(path, "later"), IoError);
    EXPECT_EQ(ReadWholeFile(path), "earlier");

    const std::string blocked = PathOf("blocked");
    fs::create_directory(blocked);
    try {
        ReplaceFileContents(blocked, "text");
        FAIL() << "replacing a directory succeeded";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find(blocked), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_FALSE(fs::exists(TemporaryPathFor(blocked)));
}

TEST_F(FileIoTest, DeleteIgnoresMissingFilesAndDirectories) {
    const std::string path = PathOf("gone.txt");
    DeleteFileIfPresent(path);
    ReplaceFileContents(path, "x");
    DeleteFileIfPresent(path);
    EXPECT_FALSE(fs::exists(path));
    fs::create_directory(PathOf("dir"));
    DeleteFileIfPresent(PathOf("dir"));
    EXPECT_TRUE(fs::is_directory(PathOf("dir")));
}

TEST(GetExeDirectory, IsTheDirectoryHoldingThisTestProgram) {
    const fs::path directory = GetExeDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_TRUE(fs::exists(directory / "unit_tests"));
}

TEST(PromptsShowError, AddsAFullStopOnlyWhenMissing) {
    EXPECT_EQ(Prompts::WithFullStop("Invalid numeric input"), "Invalid numeric input.");
    EXPECT_EQ(Prompts::WithFullStop("Already ends."), "Already ends.");
    EXPECT_EQ(Prompts::WithFullStop(""), ".");
}

}  // namespace
