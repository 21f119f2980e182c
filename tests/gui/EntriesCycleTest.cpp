#include <QLocale>
#include <filesystem>

#include "GuiFixture.h"
#include "platform/FileIo.h"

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
    void WriteEntries(const std::string& content) { ReplaceFileContents(EntriesPath(), content); }
};

TEST_F(EntriesCycleTest, ComputeStoresAndTheNextStartRestores) {
    Start();
    EXPECT_EQ(Focused(), Field(1));
    ComputeWorkedExample();
    EXPECT_EQ(ReadWholeFile(EntriesPath()), "100 85 115 70 130    ");

    Start();  // the next run of the program
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    EXPECT_EQ(Focused(), Field(5));
    EXPECT_TRUE(prompts.shown.empty());

    Click("btnclearData");
    EXPECT_FALSE(std::filesystem::exists(EntriesPath()));
    Start();
    EXPECT_EQ(FieldTexts(), std::vector<std::string>(5, ""));
    EXPECT_EQ(Focused(), Field(1));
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
    Click("cmdCompute");
    EXPECT_EQ(ReadWholeFile(EntriesPath()), "90 91 92 93 94");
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
    Click("cmdCompute");
    Start();
    EXPECT_EQ(FieldTexts(), (std::vector<std::string>{"100", "85", "115", "70", "130"}));
    EXPECT_TRUE(prompts.Errors().empty());
}

TEST_F(EntriesCycleTest, RestoredTextsUseThePointUnderACommaLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Start();
    TypeScores({"98.5", "85", "115", "70", "130"});
    Click("cmdCompute");
    Start();
    EXPECT_EQ(Field(1)->text(), QStringLiteral("98.5"));
    Click("cmdCompute");  // the program accepts its own restored scores
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(prompts.Warnings().empty());
    EXPECT_TRUE(m_viewer->isVisible());
}

TEST_F(EntriesCycleTest, FailedWriteKeepsTheEarlierFileAndGivesNoReport) {
    for (bool blockFinal : {false, true}) {
        SCOPED_TRACE(blockFinal ? "directory at the file" : "directory at the temporary");
        prompts.shown.clear();
        std::filesystem::remove_all(Directory() + "/" + TolvaneProfile().EntriesFileName);
        Start();
        if (blockFinal) {
            std::filesystem::create_directory(EntriesPath());
        } else {
            WriteEntries("90 91 92 93 94 ");
            std::filesystem::create_directory(TemporaryPathFor(EntriesPath()));
        }
        ComputeWorkedExample();
        ASSERT_EQ(prompts.Errors().size(), 1U);
        EXPECT_NE(prompts.Errors()[0].find(TolvaneProfile().EntriesFileName), std::string::npos);
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(Results()->toPlainText().isEmpty());
        if (!blockFinal) {
            EXPECT_EQ(ReadWholeFile(EntriesPath()), "90 91 92 93 94 ");
            std::filesystem::remove(TemporaryPathFor(EntriesPath()));
        }
    }
}

}  // namespace
