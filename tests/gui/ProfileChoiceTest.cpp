// How score-calculator comes to its profile, with the open dialog and the boxes answered by
// FakePrompts: a file given or picked, each that does not read told in one box before the
// dialog comes again, the profile opened last remembered; and the entries file each profile
// keeps, which a changed profile does not find.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "GuiFixture.h"
#include "ProfileTestFiles.h"
#include "windows/ProfileChoice.h"

namespace {

class ProfileChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_data.isValid()); }

    std::string data() const { return m_data.path().toStdString(); }
    ProfilePlaces places() const { return profilePlacesIn(data(), "/examples"); }

    std::string write(const std::string& name, const std::string& text) const {
        std::string path = data() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    FakePrompts prompts;
    QTemporaryDir m_data;
};

TEST_F(ProfileChoiceTest, AGivenFileThatReadsOpensWithoutADialogAndIsRemembered) {
    const std::optional<ScaleProfile> profile =
        chooseProfile(prompts, profileTestFilePath("six-rows.toml"), places());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->fieldCount(), 6);
    EXPECT_TRUE(prompts.shown.empty());
    std::ifstream kept(places().lastProfileFile);
    std::string path;
    std::getline(kept, path);
    EXPECT_EQ(path, std::filesystem::absolute(profileTestFilePath("six-rows.toml"))
                        .lexically_normal()
                        .native());

    // The next start without a file: the dialog starts at that profile.
    prompts.openAnswers = {profileTestFilePath("one-row.toml")};
    ASSERT_TRUE(chooseProfile(prompts, std::nullopt, places()));
    ASSERT_EQ(prompts.textsOf(FakePrompts::Kind::OpenDialog).size(), 1U);
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::OpenDialog).front(),
              path + " | " + places().profilesFolder + " /examples");
}

// Each file that does not read is told in one box, every fault with its line and column,
// and the dialog comes again; no profile opens until one reads.
TEST_F(ProfileChoiceTest, EachFileThatDoesNotReadIsToldAndTheDialogComesAgain) {
    const std::string bad = write("bad.toml", "format = 1\ntitle = \"x\"\nbogus = 2\n");
    const std::string binary = write("binary.toml", std::string("format = 1\n\xff\xfe", 13));
    const std::string missing = data() + "/missing.toml";
    prompts.openAnswers = {binary, missing, profileTestFilePath("eight-rows.toml")};
    const std::optional<ScaleProfile> profile = chooseProfile(prompts, bad, places());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->fieldCount(), 8);
    const std::vector<std::string> errors = prompts.errors();
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_NE(errors[0].find(bad + ":3:1: unknown key \"bogus\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(bad + ":1:1: the file has no key \"battery\""), std::string::npos);
    EXPECT_EQ(errors[0].rfind("This profile file cannot be used:", 0), 0U);
    EXPECT_NE(errors[1].find(binary + ":2:1: the file is not UTF-8 here"), std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find(missing + ": No such file or directory"), std::string::npos)
        << errors[2];
    // The dialog after the first box starts in the profiles folder, made for the user alone.
    const std::vector<std::string> dialogs = prompts.textsOf(FakePrompts::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 3U);
    EXPECT_EQ(dialogs.front().substr(0, dialogs.front().find(" |")), places().profilesFolder);
    struct stat info {};
    ASSERT_EQ(::stat(places().profilesFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
}

TEST_F(ProfileChoiceTest, ACancelledDialogOpensNothing) {
    EXPECT_FALSE(chooseProfile(prompts, std::nullopt, places()));
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::OpenDialog).size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(places().lastProfileFile));
}

// Each profile keeps its last scores in an entries file of its own in one folder: another
// profile does not restore them, nor the same file once a range has changed, which would put
// the scores in rows they were not typed for.
using ProfileEntriesTest = GuiFixture;

TEST_F(ProfileEntriesTest, EachProfileRestoresOnlyItsOwnEntries) {
    const ScaleProfile eight = profileFromTestFile("eight-rows.toml");
    const ScaleProfile six = profileFromTestFile("six-rows.toml");
    ScaleProfile changed = eight;
    changed.indexes[2].range.lower = 50;
    changed.entriesFileName = profileEntriesFileName(changed);
    EXPECT_NE(eight.entriesFileName, six.entriesFileName);
    EXPECT_NE(eight.entriesFileName, changed.entriesFileName);
    EXPECT_EQ(eight.entriesFileName, profileFromTestFile("eight-rows.toml").entriesFileName);

    start(eight);
    typeScores({"100", "90", "110", "95", "105", "120", "101", "99"});
    click("computeButton");
    ASSERT_TRUE(prompts.warnings().empty());
    for (const ScaleProfile* other : {&six, static_cast<const ScaleProfile*>(&changed)}) {
        SCOPED_TRACE(other->programTitle);
        start(*other);
        for (int k = 1; k <= other->fieldCount(); ++k) {
            EXPECT_EQ(scoreField(k)->text(), QString()) << k;
        }
    }
    start(eight);
    EXPECT_EQ(scoreField(8)->text(), QStringLiteral("99"));
}

}  // namespace
