/*
 * Alternates accepted and refused scores 2,000 times in one session and checks after each click
 * how far the viewer's document grew. The block count is carried forward in previousBlocks, so a
 * refused round must leave it equal and an accepted one must add exactly the lines of a later
 * report. The return button is clicked after each report so that the next round starts from the
 * worksheet.
 */
#include <QTextBlock>

#include "GuiFixture.h"
#include "programs/TolvaneProfile.h"
#include "scoring/ResultsReport.h"

namespace {

class LongUseTest : public GuiFixture {};

// A long session: 2,000 Computes alternating good and bad fields, with notes. Every good
// one appends one whole report and nothing else; every bad one changes nothing.
TEST_F(LongUseTest, TwoThousandComputesInOneRun) {
    start();
    QTest::keyClicks(notesEdit(), "long session");
    typeScores({"100", "85", "115", "70", "130"});
    QTextDocument* document = resultsEdit()->document();

    const ResultArray results =
        computeIndexResults({100, 85, 115, 70, 130}, tolvaneProfile()).results;
    const std::vector<std::string> laterReport = resultsReportLines(
        {tolvaneProfile(), results, "User's Notes:", {"long session"}, true, '.'});

    int previousBlocks = document->blockCount();
    int growth = -1;
    for (int compute = 0; compute < 2000; ++compute) {
        const bool good = compute % 2 == 0;
        scoreField(3)->setText(good ? QStringLiteral("115") : QStringLiteral("1-5"));
        const std::size_t warningsBefore = prompts.warnings().size();
        click("computeButton");
        const int blocks = document->blockCount();
        if (!good) {
            ASSERT_EQ(prompts.warnings().size(), warningsBefore + 1) << compute;
            ASSERT_EQ(blocks, previousBlocks) << compute;
            ASSERT_TRUE(m_worksheet->isVisible()) << compute;
            continue;
        }
        ASSERT_TRUE(m_viewer->isVisible()) << compute;
        if (compute >= 2) {  // the first report has no separator line
            // Growth is measured once, at round 2, and is then the step expected of later good
            // rounds; -1 means not yet measured.
            if (growth < 0) {
                growth = blocks - previousBlocks;
                ASSERT_EQ(growth, static_cast<int>(laterReport.size()));
            }
            ASSERT_EQ(blocks - previousBlocks, growth) << compute;
            // The lines just appended are the whole report, in order.
            QTextBlock block = document->findBlockByNumber(previousBlocks - 1);
            // The document ends in an empty block that the next report's first line fills, so
            // reading starts at number previousBlocks - 1.
            for (const std::string& line : laterReport) {
                ASSERT_EQ(block.text().toStdString(), line) << compute;
                block = block.next();
            }
        }
        previousBlocks = blocks;
        click("returnButton");
    }
    // Odd rounds are the refused ones, one warning each.
    EXPECT_EQ(prompts.warnings().size(), 1000U);
    EXPECT_TRUE(prompts.errors().empty());
    EXPECT_EQ(notesEdit()->toPlainText(), QStringLiteral("long session"));
    EXPECT_EQ(scoreField(1)->text(), QStringLiteral("100"));
}

}  // namespace
