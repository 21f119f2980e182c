// The worksheet follows its profile's count of indexes, one to eight: the rows it shows, the
// Tab cycle, the fields Compute reads, the report's rows, the entries file. On profiles of a
// battery that does not exist, with one, six and eight indexes.
#include <QFontMetrics>
#include <QLabel>

#include "FileTools.h"
#include "GuiFixture.h"
#include "InventedProfiles.h"
#include "TestData.h"
#include "programs/MerrowinProfile.h"
#include "scoring/ProfileCheck.h"
#include "scoring/ResultsReport.h"
#include "scoring/ScoreComputation.h"

namespace {

class ProfileCountTest : public GuiFixture {
protected:
    QLabel* labelOf(int k) {
        return find<QLabel>(QStringLiteral("scoreLabel%1").arg(k).toLatin1().constData());
    }

    // A score for each field, in its range and each one different.
    static std::vector<std::string> scoresFor(const ScaleProfile& profile) {
        std::vector<std::string> scores;
        for (std::size_t i = 0; i < profile.indexes.size(); ++i) {
            scores.push_back(std::to_string(profile.indexes[i].range.lower + 3 + 2 * i) + ".5");
        }
        return scores;
    }
};

TEST_F(ProfileCountTest, TheWorksheetShowsAndReadsTheProfilesRows) {
    for (const int count : {1, 6, 8}) {
        const ScaleProfile& profile = inventedProfile(count);
        SCOPED_TRACE(profile.programTitle);
        start(profile);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(scoreField(k)->isVisible(), k <= count);
            EXPECT_EQ(labelOf(k)->isVisible(), k <= count);
            if (k <= count) {
                EXPECT_EQ(labelOf(k)->text().toStdString(),
                          profile.indexes[static_cast<std::size_t>(k - 1)].fieldLabel);
            }
        }

        // Tab runs through the profile's fields and on to the notes and the buttons.
        std::vector<QWidget*> cycle;
        for (int k = 2; k <= count; ++k) {
            cycle.push_back(scoreField(k));
        }
        cycle.insert(cycle.end(), {notesEdit(), find<QPushButton>("computeButton"),
                                   find<QPushButton>("clearButton"),
                                   find<QPushButton>("exitButton"), scoreField(1)});
        scoreField(1)->setFocus();
        for (QWidget* expected : cycle) {
            QTest::keyClick(focused(), Qt::Key_Tab);
            EXPECT_EQ(focused(), expected) << expected->objectName().toStdString();
        }

        // Compute reads every field in use, the last one too.
        const std::vector<std::string> scores = scoresFor(profile);
        typeScores(scores);
        scoreField(count)->setText(QStringLiteral("1x"));
        click("computeButton");
        const std::string& last = profile.indexes.back().fieldLabel;
        EXPECT_EQ(prompts.warnings(),
                  std::vector<std::string>{"INPUT ERROR\r(  " + last +
                                           "  1x  )\r\rEnter numeric data only."});
        EXPECT_EQ(focused(), scoreField(count));
        EXPECT_FALSE(m_viewer->isVisible());

        typeScores(scores);
        click("computeButton");
        EXPECT_EQ(prompts.warnings().size(), 1U);
        ASSERT_TRUE(m_viewer->isVisible());
        const auto parsed = validateScoreFields(scores, profile, '.');
        ASSERT_TRUE(std::holds_alternative<ScoreArray>(parsed));
        const ScoreArray& values = std::get<ScoreArray>(parsed);
        const ComputedResults computed = computeIndexResults(values, profile);
        EXPECT_EQ(resultsEdit()->toPlainText().toStdString(),
                  reportText(resultsReportLines(
                      {profile, computed.results, "User's Notes:", {}, false, '.'})));

        // The entries file: a number for each field in use, then the hidden rows' blanks.
        std::string entries;
        for (const std::string& score : scores) {
            entries += score + " ";
        }
        entries += std::string(static_cast<std::size_t>(8 - count), ' ');
        EXPECT_EQ(readBack(entriesPath()), entries);

        // And the next start restores each of them.
        start(profile);
        for (int k = 1; k <= count; ++k) {
            EXPECT_EQ(scoreField(k)->text().toStdString(), scores[static_cast<std::size_t>(k - 1)]);
        }
        prompts.shown.clear();
    }
}

// An integration that does not settle is told of in a box before the report, as the window's
// own doing: a reliability of 0.75 and a deviate of 2 put the lower limit of 60 exactly on
// the mean of 50, where the integration never settles.
TEST_F(ProfileCountTest, AnIntegrationThatDoesNotSettleIsToldInABox) {
    static const ScaleProfile exact = [] {
        ScaleProfile p = inventedProfile(1);
        p.zValue = 2;
        p.indexes[0].reliability = 0.75;
        return p;
    }();
    ASSERT_EQ(profileFaults(exact).size(), 0U);
    start(exact);
    typeScores({"60"});
    click("computeButton");
    EXPECT_EQ(prompts.warnings(), std::vector<std::string>{"Too many steps"});
    ASSERT_TRUE(m_viewer->isVisible());
    EXPECT_NE(resultsEdit()->toPlainText().indexOf(QStringLiteral("(  50 to  70 )")), -1)
        << resultsEdit()->toPlainText().toStdString();
}

// A label as long as a profile may have, of the widest letters, shows whole before its
// score field, in a smaller font; the programs' own labels keep the window's font. (The
// report's row takes the name up to " score", which fits the report's label column.)
TEST_F(ProfileCountTest, TheLongestLabelAProfileMayHaveShowsWholeBeforeItsField) {
    static const ScaleProfile longest = [] {
        const auto widest = [](char letter) {
            std::string label = std::string(ReportLabelWidth, letter) + " score";
            return label + std::string(FieldLabelMaxLength - label.size(), letter);
        };
        ScaleProfile p = inventedProfile(6);
        p.indexes[5].fieldLabel = widest('W');
        p.indexes[2].fieldLabel = widest('M');
        return p;
    }();
    ASSERT_EQ(profileFaults(longest).size(), 0U);
    for (const ScaleProfile* profile : {&longest, &tolvaneProfile(), &merrowinProfile()}) {
        SCOPED_TRACE(profile->programTitle);
        start(*profile);
        for (int k = 1; k <= profile->fieldCount(); ++k) {
            SCOPED_TRACE(k);
            QLabel* label = labelOf(k);
            const int shown = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(label->x() + shown, scoreField(k)->x());
            const bool own = profile != &longest || (k != 3 && k != 6);
            EXPECT_EQ(label->font().pixelSize() == m_worksheet->font().pixelSize(), own);
        }
    }
}

}  // namespace
