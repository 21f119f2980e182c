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
    QLabel* Label(int k) {
        return Find<QLabel>(QStringLiteral("scoreLabel%1").arg(k).toLatin1().constData());
    }

    // A score for each field, in its range and each one different.
    static std::vector<std::string> ScoresFor(const ScaleProfile& profile) {
        std::vector<std::string> scores;
        for (std::size_t i = 0; i < profile.Indexes.size(); ++i) {
            scores.push_back(std::to_string(profile.Indexes[i].Range.Lower + 3 + 2 * i) + ".5");
        }
        return scores;
    }
};

TEST_F(ProfileCountTest, TheWorksheetShowsAndReadsTheProfilesRows) {
    for (const int count : {1, 6, 8}) {
        const ScaleProfile& profile = InventedProfile(count);
        SCOPED_TRACE(profile.ProgramTitle);
        Start(profile);
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Field(k)->isVisible(), k <= count);
            EXPECT_EQ(Label(k)->isVisible(), k <= count);
            if (k <= count) {
                EXPECT_EQ(Label(k)->text().toStdString(),
                          profile.Indexes[static_cast<std::size_t>(k - 1)].FieldLabel);
            }
        }

        // Tab runs through the profile's fields and on to the notes and the buttons.
        std::vector<QWidget*> cycle;
        for (int k = 2; k <= count; ++k) {
            cycle.push_back(Field(k));
        }
        cycle.insert(cycle.end(),
                     {Notes(), Find<QPushButton>("computeButton"), Find<QPushButton>("clearButton"),
                      Find<QPushButton>("exitButton"), Field(1)});
        Field(1)->setFocus();
        for (QWidget* expected : cycle) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            EXPECT_EQ(Focused(), expected) << expected->objectName().toStdString();
        }

        // Compute reads every field in use, the last one too.
        const std::vector<std::string> scores = ScoresFor(profile);
        TypeScores(scores);
        Field(count)->setText(QStringLiteral("1x"));
        Click("computeButton");
        const std::string& last = profile.Indexes.back().FieldLabel;
        EXPECT_EQ(prompts.Warnings(),
                  std::vector<std::string>{"INPUT ERROR\r(  " + last +
                                           "  1x  )\r\rEnter numeric data only."});
        EXPECT_EQ(Focused(), Field(count));
        EXPECT_FALSE(m_viewer->isVisible());

        TypeScores(scores);
        Click("computeButton");
        EXPECT_EQ(prompts.Warnings().size(), 1U);
        ASSERT_TRUE(m_viewer->isVisible());
        const auto parsed = ValidateScoreFields(scores, profile, '.');
        ASSERT_TRUE(std::holds_alternative<ScoreArray>(parsed));
        const ScoreArray& values = std::get<ScoreArray>(parsed);
        const ComputedResults computed = ComputeIndexResults(values, profile);
        EXPECT_EQ(Results()->toPlainText().toStdString(),
                  ReportText(ResultsReportLines(
                      {profile, computed.Results, "User's Notes:", {}, false, '.'})));

        // The entries file: a number for each field in use, then the hidden rows' blanks.
        std::string entries;
        for (const std::string& score : scores) {
            entries += score + " ";
        }
        entries += std::string(static_cast<std::size_t>(8 - count), ' ');
        EXPECT_EQ(ReadBack(EntriesPath()), entries);

        // And the next start restores each of them.
        Start(profile);
        for (int k = 1; k <= count; ++k) {
            EXPECT_EQ(Field(k)->text().toStdString(), scores[static_cast<std::size_t>(k - 1)]);
        }
        prompts.shown.clear();
    }
}

// An integration that does not settle is told of in a box before the report, as the window's
// own doing: a reliability of 0.75 and a deviate of 2 put the lower limit of 60 exactly on
// the mean of 50, where the integration never settles.
TEST_F(ProfileCountTest, AnIntegrationThatDoesNotSettleIsToldInABox) {
    static const ScaleProfile exact = [] {
        ScaleProfile p = InventedProfile(1);
        p.ZValue = 2;
        p.Indexes[0].Reliability = 0.75;
        return p;
    }();
    ASSERT_EQ(ProfileFaults(exact).size(), 0U);
    Start(exact);
    TypeScores({"60"});
    Click("computeButton");
    EXPECT_EQ(prompts.Warnings(), std::vector<std::string>{"Too many steps"});
    ASSERT_TRUE(m_viewer->isVisible());
    EXPECT_NE(Results()->toPlainText().indexOf(QStringLiteral("(  50 to  70 )")), -1)
        << Results()->toPlainText().toStdString();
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
        ScaleProfile p = InventedProfile(6);
        p.Indexes[5].FieldLabel = widest('W');
        p.Indexes[2].FieldLabel = widest('M');
        return p;
    }();
    ASSERT_EQ(ProfileFaults(longest).size(), 0U);
    for (const ScaleProfile* profile : {&longest, &TolvaneProfile(), &MerrowinProfile()}) {
        SCOPED_TRACE(profile->ProgramTitle);
        Start(*profile);
        for (int k = 1; k <= profile->FieldCount(); ++k) {
            SCOPED_TRACE(k);
            QLabel* label = Label(k);
            const int shown = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(label->x() + shown, Field(k)->x());
            const bool own = profile != &longest || (k != 3 && k != 6);
            EXPECT_EQ(label->font().pixelSize() == m_worksheet->font().pixelSize(), own);
        }
    }
}

}  // namespace
