// Copies of the program on one folder: one computes again and again (or two do) while
// another starts and clears again and again. Every Compute must succeed and report, and the
// box it would show for a failure fails the test with its text.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts a command; its output is read by Finish.
FILE* begin(const std::string& command) {
    FILE* output = ::popen(command.c_str(), "r");
    EXPECT_NE(output, nullptr) << command;
    return output;
}

// Everything the command printed; a command that fails fails the test.
std::string finish(FILE* output) {
    std::string text;
    if (output == nullptr) {
        return text;
    }
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, output)) > 0;) {
        text.append(buffer, count);
    }
    EXPECT_EQ(::pclose(output), 0) << text;
    return text;
}

TEST(TwoCopiesTest, StartsAndClearDataOfOneNeverFailTheOthersCompute) {
    const std::string helper = TWO_COPIES_HELPER;
    constexpr int Computes = 400;
    constexpr int Restarts = 400;
    constexpr int RenameStallMicroseconds = 3000;  // the temporary stays named this long
    const struct {
        const char* name;
        int computingCopies;
    } rows[] = {
        {"one computes, the other starts and clears", 1},
        {"two compute over each other while a third starts and clears", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder =
            fs::temp_directory_path() /
            ("two-copies-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<FILE*> computing;
        computing.reserve(static_cast<std::size_t>(row.computingCopies));
        for (int copy = 0; copy < row.computingCopies; ++copy) {
            computing.push_back(begin(helper + " compute " + folder.string() + " " +
                                      std::to_string(Computes) + " " +
                                      std::to_string(RenameStallMicroseconds) + " 2>/dev/null"));
        }
        FILE* restarting = begin(helper + " restart " + folder.string() + " " +
                                 std::to_string(Restarts) + " 2>/dev/null");
        for (FILE* copy : computing) {
            const std::string computed = finish(copy);
            std::cout << computed;
            EXPECT_EQ(computed, "computes " + std::to_string(Computes) + " failed 0\n");
        }
        const std::string restarted = finish(restarting);
        std::cout << restarted;
        EXPECT_EQ(restarted, "starts " + std::to_string(Restarts) + " clears " +
                                 std::to_string(Restarts) + "\n");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_TRUE(left.empty() || left == std::vector<std::string>{"TOLVANE.txt"})
            << "left in the folder: " << left.size();
        fs::remove_all(folder);
    }
}

}  // namespace
