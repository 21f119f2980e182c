// The windows under a real German locale, as a user with German regional settings starts
// the program: run with LC_ALL=de_DE.UTF-8, so that the application object itself
// switches the C library and Qt. Reports and range messages take the comma; the entries
// file and the restored fields keep the point.
#include <QLocale>
#include <clocale>

#include "FileTools.h"
#include "GuiFixture.h"
#include "Locales.h"
#include "TestData.h"

namespace {

class CommaLocaleTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        ASSERT_TRUE(cLibraryUsesGermanComma()) << LocaleMissing;
        ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    }
};

TEST_F(CommaLocaleTest, WorkedExampleReportUsesTheComma) {
    start();
    computeWorkedExample();
    EXPECT_EQ(resultsEdit()->toPlainText().toStdString(),
              readFixture("tolvane_worked_example_comma.txt"));
    EXPECT_TRUE(prompts.shown.empty());

    // A score with decimals is rounded to the whole score it shows.
    click("returnButton");
    activate(m_worksheet);
    click("clearButton");
    typeScores({"100.5", "85", "115", "70", "130"});
    click("computeButton");
    EXPECT_NE(resultsEdit()->toPlainText().toStdString().find(
                  ":    101     (  95 to 106 )           51,33     (  35,99 to  66,47 )"),
              std::string::npos);
}

TEST_F(CommaLocaleTest, RangeMessageUsesTheComma) {
    start();
    typeScores({"155.5"});
    click("computeButton");
    EXPECT_EQ(
        prompts.warnings(),
        std::vector<std::string>{"INPUT ERROR\r(  Verbal Comprehension Index score:  155,500  )\r"
                                 "The valid range for WAIS-III Index scores is 50 to 150 "});
    EXPECT_EQ(focused(), scoreField(1));
}

TEST_F(CommaLocaleTest, EntriesFileAndRestoredFieldsKeepThePoint) {
    start();
    typeScores({"98.5", "85", "115", "70", "130.25"});
    click("computeButton");
    EXPECT_EQ(readBack(entriesPath()), "98.5 85 115 70 130.25    ");

    start();  // the next run of the program
    for (const auto& [k, text] : {std::pair{1, "98.5"}, std::pair{5, "130.25"}}) {
        EXPECT_EQ(scoreField(k)->text().toStdString(), text);
    }
    click("computeButton");  // the program accepts its own restored scores
    EXPECT_TRUE(prompts.warnings().empty());
    EXPECT_TRUE(m_viewer->isVisible());
}

}  // namespace
