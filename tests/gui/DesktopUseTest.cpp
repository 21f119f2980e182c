// Everyday use on a Linux desktop: buttons pressed with Return, colours that stay legible
// under any theme, undo that keeps the reports, whole entries and whole lines in view,
// names for screen readers and the program's icon on both windows.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "GuiFixture.h"
#include "TestData.h"

namespace {

// WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b) {
    // Each channel is turned from its sRGB value into linear light before weighting. White gives
    // 0.2126 + 0.7152 + 0.0722 = 1 and black gives 0, so the pair comes out as 1.05 / 0.05 = 21.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    // Sorting the two luminances makes the order of the arguments irrelevant and keeps the result
    // at 1 or more.
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// setColor without a colour group sets the role for active, inactive and disabled widgets alike.
// White text on the base of 35, 35, 35 has a contrast of about 15.7.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

QPalette lightPalette() {
    // The constructor derives the other roles from this one button colour; the two set below
    // replace what it derived for Base and Text.
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::Base, QColor(250, 250, 250));
    light.setColor(QPalette::Text, QColor(20, 20, 20));
    return light;
}

class DesktopUseTest : public GuiFixture {
protected:
    void TearDown() override {
        GuiFixture::TearDown();
        QApplication::setPalette(m_originalPalette);
    }

    QPlainTextEdit* description() { return find<QPlainTextEdit>("descriptionBox"); }

    // The height a box gives each line of its text, as laid out.
    static int lineHeight(QPlainTextEdit* box) {
        // Even an empty document has a first block, so there is a line to measure once the block
        // is laid out.
        const QTextBlock block = box->document()->firstBlock();
        // Called for its side effect: a plain text layout lays a block out when its rectangle is
        // asked for. Without it the block may have no lines yet, and lineAt(0) would have nothing
        // to return.
        box->document()->documentLayout()->blockBoundingRect(block);
        // Rounded up because line heights can be fractional while viewports are whole pixels: 16.2
        // counts as 17.
        return static_cast<int>(std::ceil(block.layout()->lineAt(0).height()));
    }

    // Read when the fixture object is constructed, which is before the body of the test runs.
    const QPalette m_originalPalette = QApplication::palette();
};

TEST_F(DesktopUseTest, ReturnAndEnterPressTheFocusedButtonButNotFromAField) {
    start();
    typeScores({"100", "85", "115", "70", "130"});
    scoreField(5)->setFocus();
    QTest::keyClick(scoreField(5), Qt::Key_Return);  // a score field has no default button
    EXPECT_FALSE(m_viewer->isVisible());
    EXPECT_EQ(focused(), scoreField(5));

    QTest::keyClick(scoreField(5), Qt::Key_Tab);
    // Two Tabs are needed, as one other stop lies between the fifth score field and the Compute
    // button.
    QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(focused(), find<QPushButton>("computeButton"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(m_viewer->isVisible());

    // The offscreen platform does not move activation by itself, and the focus checked next exists
    // only in an active window.
    activate(m_viewer);
    ASSERT_EQ(focused(), find<QPushButton>("returnButton"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_TRUE(m_worksheet->isVisible());
    EXPECT_FALSE(m_viewer->isVisible());

    activate(m_worksheet);
    find<QPushButton>("clearButton")->setFocus();
    // The keypad's Enter is a different key code from Return, so it is pressed separately here.
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(scoreField(1)->text().isEmpty());
    find<QPushButton>("exitButton")->setFocus();
    QTest::keyClick(focused(), Qt::Key_Return);
    // The whole list is compared, so this also shows that clearing the scores above asked for no
    // confirmation.
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::Confirm),
              std::vector<std::string>{"Exit from program?"});
}

TEST_F(DesktopUseTest, EveryBoxIsLegibleUnderDefaultLightAndDarkPalettes) {
    for (const auto& [name, palette] :
         {std::pair{"default", QApplication::palette()}, std::pair{"light", lightPalette()},
          std::pair{"dark", darkPalette()}}) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        start();
        computeWorkedExample();
        const std::vector<std::pair<QWidget*, QPalette::ColorRole>> boxes = {
            {resultsEdit(), QPalette::Base},
            {description(), QPalette::Base},
            {notesEdit(), QPalette::Base},
            {scoreField(1), QPalette::Base},
        };
        for (const auto& [box, background] : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QPalette& colours = box->palette();
            // 4.5 is the WCAG AA minimum for text of normal size.
            EXPECT_GE(contrastRatio(colours.color(QPalette::Text), colours.color(background)), 4.5);
        }
        // The report stays black, as printed.
        EXPECT_EQ(resultsEdit()->palette().color(QPalette::Text), QColor(Qt::black));
    }
}

TEST_F(DesktopUseTest, UndoTakesBackTheUsersEditsButNeverAReport) {
    start();
    const std::string one = readFixture("tolvane_worked_example.txt");
    computeWorkedExample();
    resultsEdit()->setFocus();
    // Typing goes in at the cursor, so it is moved to the end to leave the report itself unbroken.
    resultsEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(resultsEdit(), "seen");
    // Keys typed in a row merge into one undo step, so a single Ctrl+Z takes back all four
    // letters.
    QTest::keyClick(resultsEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(resultsEdit()->toPlainText().toStdString(), one);
    QTest::keyClick(resultsEdit(), Qt::Key_Z, Qt::ControlModifier);  // nothing further back
    EXPECT_EQ(resultsEdit()->toPlainText().toStdString(), one);

    click("returnButton");
    activate(m_worksheet);
    // The scores are not typed again: the second report relies on the fields keeping their values
    // while the viewer was open.
    click("computeButton");
    resultsEdit()->setFocus();
    QTest::keyClick(resultsEdit(), Qt::Key_Z, Qt::ControlModifier);
    // The second report is appended below a rule of 101 hyphens, and Ctrl+Z straight afterwards
    // must remove neither the report nor the rule.
    EXPECT_EQ(resultsEdit()->toPlainText().toStdString(), one + std::string(101, '-') + "\n" + one);
}

// Run also at 1.5 and 2 times scaling (QT_SCALE_FACTOR), where the font's metrics differ.
TEST_F(DesktopUseTest, SixCharactersShowWholeInAScoreField) {
    start();
    QLineEdit* field = scoreField(1);
    EXPECT_EQ(field->geometry(), QRect(688, 24, 56, 24));
    // The first character is the one at the left edge of the text, not one scrolled away.
    QStyleOptionFrame option;
    // The option is filled by hand because QLineEdit's own initStyleOption is protected. initFrom
    // sets only the general parts, so the line width must be added, or the style would not take
    // the frame off the text area.
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QPoint leftEdge(text.left() + 3, field->height() / 2);
    // Each entry must be exactly six characters long, since the last check of the loop expects
    // position 6.
    for (const char* entry : {"123456", "888888", "-100.5", "000000"}) {
        SCOPED_TRACE(entry);
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, entry);
        EXPECT_EQ(field->text(), QString::fromLatin1(entry));
        // After typing, the cursor stands at the end, and a field too narrow for the text would
        // have scrolled. The left edge would then answer 1 or more instead of 0.
        EXPECT_EQ(field->cursorPositionAt(leftEdge), 0);
        // Home brings the start into view, so the right edge now tells whether the sixth character
        // fits too; if only five did, the answer would fall short of 6.
        QTest::keyClick(field, Qt::Key_Home);
        EXPECT_EQ(field->cursorPositionAt(QPoint(text.right() - 2, field->height() / 2)), 6);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DesktopUseTest, ScreenReadersNameEveryBoxAndTheWorksheetIsAWindow) {
    start();
    const auto name = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(notesEdit()), QStringLiteral("User's Notes"));
    EXPECT_EQ(name(description()), QStringLiteral("Program description"));
    EXPECT_EQ(name(resultsEdit()), QStringLiteral("Results"));
    EXPECT_EQ(name(find<QPushButton>("clearButton")), QStringLiteral("Clear Data"));
    // The visible label ends in a blank, which the accessible name checked above leaves out.
    EXPECT_EQ(find<QPushButton>("clearButton")->text(), QStringLiteral("Clear Data "));
    EXPECT_EQ(name(scoreField(5)), QStringLiteral("Full Scale IQ score"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m_worksheet)->role(), QAccessible::Window);
}

TEST_F(DesktopUseTest, BothWindowsCarryTheProgramsIcon) {
    start();
    const QImage worksheetIcon = m_worksheet->windowIcon().pixmap(32).toImage();
    // Two missing icons would give equal null images, so the comparison below means something only
    // after this check.
    EXPECT_FALSE(worksheetIcon.isNull());
    // Rendered images are compared because QIcon has no equality operator.
    EXPECT_EQ(worksheetIcon, m_viewer->windowIcon().pixmap(32).toImage());
}

// A box shows whole lines only: its text area holds a whole number of them, at the top of
// its text and scrolled, and the box keeps its place and size.
TEST_F(DesktopUseTest, DescriptionAndNotesShowWholeLines) {
    start();
    EXPECT_EQ(description()->geometry(), QRect(12, 7, 768, 94));
    // The bar of a plain text box counts lines, so this scrolls by one line.
    description()->verticalScrollBar()->setValue(1);
    const int descriptionLine = lineHeight(description());
    EXPECT_EQ(description()->viewport()->height() % descriptionLine, 0);
    EXPECT_GE(description()->viewport()->height() / descriptionLine, 5);

    notesEdit()->setFocus();
    QTest::keyClicks(notesEdit(), "first");
    QTest::keyClick(notesEdit(), Qt::Key_Return);
    QTest::keyClicks(notesEdit(), "second");
    // Checked while the notes still have the focus: the box is 70 high then and shrinks to 25 once
    // the focus leaves.
    EXPECT_EQ(notesEdit()->height(), 70);
    EXPECT_EQ(notesEdit()->viewport()->height() % lineHeight(notesEdit()), 0);
    // Two lines have been typed by now, yet the box without focus must show just one of them,
    // whole.
    scoreField(1)->setFocus();
    EXPECT_EQ(notesEdit()->geometry(), QRect(112, 110, 666, 25));
    EXPECT_EQ(notesEdit()->viewport()->height(), lineHeight(notesEdit()));  // one whole line
}

}  // namespace
