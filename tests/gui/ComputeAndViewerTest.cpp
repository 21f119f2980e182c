/*
 * Works the worksheet and the results viewer through their own buttons, fields and menu actions,
 * and checks what comes out as viewer text, saved files, PDF pages and print jobs. A test calls
 * start(), fills in the worksheet and presses Compute, which shows the viewer in the worksheet's
 * place. Reports gather in the viewer until it is cleared, so a test that wants one report alone
 * clears it first. The fixture's prompts and printer give the answers set beforehand and record
 * what was asked or printed, and the tests read those records afterwards.
 */
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileTools.h"
#include "GuiFixture.h"
#include "PrintedPages.h"
#include "ReportLines.h"
#include "RunTool.h"
#include "TestData.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"
#include "scoring/NotesLines.h"
#include "scoring/ResultsReport.h"

namespace {

// Expects bare line feeds: "a\nb" becomes "a\r\nb", while a break that already had its carriage
// return would get a second one.
std::string withCrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

// The viewer's text after two Computes of the worked example: the second report follows a
// line of dashes, and `between` typed after the first.
std::string twoReports(const std::string& between = {}) {
    // The dashes follow `between` directly, so a text passed there has to bring its own line
    // break.
    const std::string one = readFixture("tolvane_worked_example.txt");
    return one + between + std::string(101, '-') + "\n" + one;
}

class ComputeAndViewerTest : public GuiFixture {
protected:
    std::string resultsText() { return resultsEdit()->toPlainText().toStdString(); }
    // Makes the worksheet the active window as well, since the tests go on to ask which field has
    // the focus.
    void returnToWorksheet() {
        click("returnButton");
        activate(m_worksheet);
    }
    // Fires the action itself, without opening the menu it sits in.
    void trigger(const char* action) { find<QAction>(action)->trigger(); }
};

TEST_F(ComputeAndViewerTest, WorkedExampleShowsTheGoldenReportInBothPrograms) {
    // Each round starts the program anew with its own profile and compares the whole text of the
    // viewer, blanks and line breaks included.
    for (const auto& [profile, fixture] :
         {std::pair{&tolvaneProfile(), "tolvane_worked_example.txt"},
          std::pair{&merrowinProfile(), "merrowin_worked_example.txt"}}) {
        SCOPED_TRACE(fixture);
        start(*profile);
        computeWorkedExample();
        EXPECT_TRUE(m_viewer->isVisible());
        EXPECT_FALSE(m_worksheet->isVisible());
        EXPECT_EQ(m_viewer->windowTitle().toStdString(),
                  "Results viewer: " + profile->programTitle);
        EXPECT_EQ(resultsText(), readFixture(fixture));
        EXPECT_TRUE(prompts.shown.empty());
    }
}

// The fixed-pitch font must keep every report line, 101 columns at most, on one line of
// the results box.
TEST_F(ComputeAndViewerTest, ReportLinesFitTheResultsBoxUnwrapped) {
    start();
    computeWorkedExample();
    QTextDocument* document = resultsEdit()->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Asked for its effect, not its result: the plain text layout breaks a block into lines
        // when its rectangle is wanted. A block not yet laid out counts no lines and would pass
        // the check below unseen.
        document->documentLayout()->blockBoundingRect(block);
        EXPECT_LE(block.layout()->lineCount(), 1) << block.text().toStdString();
    }
}

// Start-up shows the worksheet alone: the viewer is made when the first report needs it,
// once, and kept.
TEST_F(ComputeAndViewerTest, TheViewerIsMadeAtTheFirstComputeOnly) {
    start(tolvaneProfile(), printer, ViewerAtOnce::No);
    typeScores({"100", "85", "115", "70", "abc"});  // refused: no report, no viewer
    click("computeButton");
    EXPECT_FALSE(m_windows->viewerMade());
    computeWorkedExample();
    ASSERT_TRUE(m_windows->viewerMade());
    // start() was told not to make the viewer, so the fixture's pointer is set here, once the
    // viewer exists.
    m_viewer = &m_windows->viewer();
    EXPECT_TRUE(m_viewer->isVisible());
    returnToWorksheet();
    click("computeButton");
    EXPECT_EQ(&m_windows->viewer(), m_viewer);  // the same viewer, kept
    EXPECT_EQ(resultsText(), twoReports());

    // Exit, confirmed in the viewer made this way, ends the program.
    prompts.confirmAnswer = true;
    // Confirmed exit has to reach the program's end exactly once, although this viewer was made
    // later than the worksheet.
    click("resultsExitButton");
    EXPECT_EQ(terminations, 1);
}

TEST_F(ComputeAndViewerTest, LaterReportsFollowASeparatorUntilCleared) {
    start();
    const std::string one = readFixture("tolvane_worked_example.txt");
    computeWorkedExample();
    returnToWorksheet();
    // The worksheet comes back as it was left, with the focus in the fifth field and the scores
    // still there, so Compute can be pressed again at once.
    EXPECT_EQ(focused(), scoreField(5));
    EXPECT_EQ(scoreField(1)->text(), QStringLiteral("100"));
    click("computeButton");
    EXPECT_EQ(resultsText(), twoReports());
    // Once the box is empty the next report comes without the dashes, as the first one did.
    click("clearResultsButton");
    EXPECT_TRUE(resultsEdit()->toPlainText().isEmpty());
    returnToWorksheet();
    click("computeButton");
    EXPECT_EQ(resultsText(), one);
}

TEST_F(ComputeAndViewerTest, AReportStartsOnALineOfItsOwnAfterTheUsersText) {
    start();
    computeWorkedExample();
    // Without this the keys would go in wherever the cursor stands, not after the report.
    resultsEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(resultsEdit(), "checked by J.");  // no line break after it
    returnToWorksheet();
    click("computeButton");
    // The line break after "checked by J." is the program's: it ends the user's unfinished line
    // before it writes the dashes.
    EXPECT_EQ(resultsText(), twoReports("checked by J.\n"));
}

TEST_F(ComputeAndViewerTest, NotesAppearAsTheFieldDisplaysThem) {
    start();
    notesEdit()->setFocus();
    QTest::keyClicks(notesEdit(), "first");
    QTest::keyClick(notesEdit(), Qt::Key_Return);
    // 141 characters with a single blank to break at, more than a line of notes holds, so the w's
    // and the v's come on lines of their own.
    const QString longLine = QString(70, QLatin1Char('w')) + " " + QString(70, QLatin1Char('v'));
    QTest::keyClicks(notesEdit(), longLine);
    QTest::keyClick(notesEdit(), Qt::Key_Return);  // a trailing line break adds no line
    const std::vector<std::string> shown = m_worksheet->displayedNotesLines();
    ASSERT_GE(shown.size(), 3U);  // the long line wraps
    computeWorkedExample();
    // The heading " User's Notes: " is 15 characters long, so the later lines are indented by 15
    // blanks to stand under the first. The expected text runs on into the next section, which
    // shows that the trailing line break added no line.
    std::string expected = "\n" + tolvaneProfile().programTitle + "\n\n User's Notes: first\n";
    for (std::size_t i = 1; i < shown.size(); ++i) {
        expected += std::string(15, ' ') + shown[i] + "\n";
    }
    expected += " \n THIS PROGRAM IMPLEMENTS";
    EXPECT_TRUE(resultsText().starts_with(expected)) << resultsText();
}

// However long the notes, every line of the report keeps within its 101 columns, so that
// neither the viewer nor a printed page nor a word processor breaks one: the notes go on
// in their own column, as the notes box shows them, and lose no character.
TEST_F(ComputeAndViewerTest, NotesKeepWithinTheReportsWidth) {
    const std::string words =
        "Seen on a Tuesday morning after a long journey; tired but cooperative throughout, "
        "with breaks after each subtest as the manual allows. Follow-up in six weeks with a "
        "re-test and/or a parent interview, if the family agrees; reading glasses worn.";
    std::string numbers;
    while (numbers.size() < 250) {
        numbers += "re-test 2024-05-01/06-12 (see p. 7), ";
    }
    const struct {
        const char* name;
        std::string notes;
    } rows[] = {
        {"250 characters of words", words.substr(0, 250)},
        {"one unbroken word of 250 characters", std::string(250, 'w')},
        {"hyphens, slashes and dates", numbers.substr(0, 250)},
        {"blanks running past a line's end", std::string(84, 'x') + std::string(30, ' ') + "end"},
        {"lines of their own", "first\n\nsecond line\n" + std::string(120, 'z')},
    };
    start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Guards the table itself: it fails for notes over 250 characters, and for any character
        // of more than one byte, which would make substr() count wrongly.
        ASSERT_EQ(utf8CharacterCount(row.notes), std::min<std::size_t>(row.notes.size(), 250));
        click("clearResultsButton");
        click("returnButton");
        notesEdit()->setPlainText(QString::fromStdString(row.notes));
        const std::vector<std::string> shown = m_worksheet->displayedNotesLines();
        computeWorkedExample();
        const std::string report = resultsText();
        for (const std::string& line : reportLinesOf(report)) {
            // Blanks at the end of a line may pass column 101, because they show nothing there.
            EXPECT_LE(columnsOf(withoutTrailingBlanks(line)), 101U) << line;
        }
        const std::vector<std::string> block = notesBlockOf(report);
        ASSERT_EQ(block.size(), shown.size());
        std::string kept;
        for (std::size_t i = 0; i < block.size(); ++i) {
            EXPECT_LE(columnsOf(block[i]), 101U) << block[i];
            const std::string heading = i == 0 ? " User's Notes: " : std::string(15, ' ');
            ASSERT_TRUE(block[i].starts_with(heading)) << block[i];
            const std::string piece = block[i].substr(heading.size());
            // Line by line the report must break where the box does; blanks at the break are left
            // out of the comparison.
            EXPECT_EQ(withoutTrailingBlanks(piece), withoutTrailingBlanks(shown[i]));
            kept += piece;
        }
        // The pieces are joined without their headings, so a character lost or doubled at a break
        // shows up here.
        EXPECT_EQ(visibleCharacters(kept), visibleCharacters(row.notes));
    }
}

// A character the rule of characters takes otherwise than the box (a hyphenation point,
// after which the toolkit may break a line): the report keeps the lines the box shows.
TEST_F(ComputeAndViewerTest, WhereTheBoxWrapsOtherwiseTheReportKeepsItsLines) {
    start();
    // 88 characters, two more than the 86 columns that remain beside the heading, so the line has
    // to break near its end. The box breaks after the hyphenation point, which leaves 85 on the
    // first line.
    const std::string notes = std::string(82, 'x') + " a\u2027bcd";
    notesEdit()->setPlainText(QString::fromStdString(notes));
    const std::vector<std::string> shown = m_worksheet->displayedNotesLines();
    ASSERT_EQ(shown, (std::vector<std::string>{std::string(82, 'x') + " a\u2027", "bcd"}));
    // If the rule broke the notes as the box does, the last check could not tell which of the two
    // the report followed.
    ASSERT_NE(notesLines(notes, reportNotesColumns()), shown);
    computeWorkedExample();
    EXPECT_EQ(
        notesBlockOf(resultsText()),
        (std::vector<std::string>{" User's Notes: " + shown[0], std::string(15, ' ') + "bcd"}));
}

// Ideographs take two columns of the report, however wide the box's fallback font draws
// them: where the box's lines would not fit the report, it prints the rule's.
TEST_F(ComputeAndViewerTest, IdeographsTakeTwoColumnsOfTheReport) {
    start();
    std::string notes;
    for (int i = 0; i < 20; ++i) {
        notes += "\u65E5\u672C\u8A9E\u306E\u30E1";  // five ideographs and kana
    }
    notesEdit()->setPlainText(QString::fromStdString(notes));
    computeWorkedExample();
    // 100 characters at two columns each need 200 columns. A line has 86, which is room for 43 of
    // them.
    const std::vector<std::string> lines = notesLines(notes, reportNotesColumns());
    ASSERT_EQ(lines.size(), 3U);  // 43, 43 and 14 of them
    EXPECT_EQ(
        notesBlockOf(resultsText()),
        (std::vector<std::string>{" User's Notes: " + lines[0], std::string(15, ' ') + lines[1],
                                  std::string(15, ' ') + lines[2]}));
}

TEST_F(ComputeAndViewerTest, FirstBadFieldAloneIsReportedAndFocused) {
    start();
    // The first two rows have a second fault further on, which must stay unreported. The last
    // misses its lower bound of 54 by a tenth.
    const struct {
        const char* name;
        std::vector<std::string> scores;
        int field;
        const char* ending;
    } cases[] = {
        {"field 1 empty, field 2 out of range",
         {"", "200"},
         1,
         "Data have not been entered in this field."},
        {"field 3 malformed, later fields empty",
         {"100", "100", "1-", "", ""},
         3,
         "Enter numeric data only."},
        {"field 4 under its bound", {"100", "100", "100", "53.9", "100"}, 4, "54 to 150  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompts add up over the rounds, and the check below counts exactly one warning.
        prompts.shown.clear();
        click("clearButton");
        typeScores(c.scores);
        click("computeButton");
        ASSERT_EQ(prompts.warnings().size(), 1U);
        EXPECT_TRUE(prompts.warnings()[0].ends_with(c.ending)) << prompts.warnings()[0];
        EXPECT_EQ(prompts.beeps(), 0U);  // Compute's messages come without a beep
        EXPECT_EQ(focused(), scoreField(c.field));
        EXPECT_TRUE(m_worksheet->isVisible());
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_TRUE(resultsEdit()->toPlainText().isEmpty());
        // Holds only while no row computes successfully, since an accepted Compute writes this
        // file.
        EXPECT_FALSE(std::filesystem::exists(entriesPath()));
    }
}

TEST_F(ComputeAndViewerTest, SaveWritesTheTextWithCrLfAndNothingAdded) {
    start();
    computeWorkedExample();
    resultsEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(resultsEdit(), "signed");  // the user's own edit, no final line break
    const std::string path = directory() + "/saved.txt";
    prompts.saveAnswer = path;
    click("saveButton");
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::SaveDialog),
              std::vector<std::string>{"results.txt | *.txt;;PDF document (*.pdf)"});
    // Every line break of the box is written as CR LF, and "signed" stays the end of the file with
    // no break after it.
    EXPECT_EQ(readBack(path), withCrLf(readFixture("tolvane_worked_example.txt")) + "signed");

    // The chosen name is proposed next time; an empty box saves an empty file over it.
    click("clearResultsButton");
    click("saveButton");
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::SaveDialog).back(),
              path + " | *.txt;;PDF document (*.pdf)");
    EXPECT_EQ(readBack(path), "");
    EXPECT_TRUE(prompts.errors().empty());
}

// Clinicians file reports as PDF: the pages as printed, the program's title as the
// document's, every row readable and searchable.
TEST_F(ComputeAndViewerTest, SaveAsPdfWritesThePrintedPages) {
    start();
    computeWorkedExample();
    returnToWorksheet();
    click("computeButton");  // two reports, as the viewer holds them
    // The ending in capitals is deliberate input: the name alone selects PDF, whatever its case.
    const std::string path = directory() + "/report.PDF";
    prompts.saveAnswer = path;
    click("saveButton");
    EXPECT_TRUE(prompts.errors().empty());
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    const QString pdf = QString::fromStdString(path);
    EXPECT_EQ(printedBody(printedPages(pdf)), wordsOfLines(twoReports()));
    const std::string info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The blank before the title and the line break after it make this match the whole title, not
    // a part of a longer one.
    EXPECT_NE(info.find(" " + tolvaneProfile().programTitle + "\n"), std::string::npos) << info;
    EXPECT_TRUE(info.starts_with("Title: ")) << info;
    const std::string fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    // Searched for within the line, as pdffonts may put a subset prefix before the font's name.
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
    EXPECT_EQ(resultsText(), twoReports());  // the viewer as it was
}

TEST_F(ComputeAndViewerTest, CancelledSaveWritesNothing) {
    start();
    computeWorkedExample();
    // No answer at all stands for a cancelled dialog.
    prompts.saveAnswer.reset();
    click("saveButton");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory())) {
        files.push_back(entry.path().filename().string());
    }
    // Compute wrote the entries file; anything else here, a temporary file included, would come
    // from the cancelled save.
    EXPECT_EQ(files, std::vector<std::string>{"TOLVANE.txt"});
    EXPECT_TRUE(prompts.errors().empty());
}

TEST_F(ComputeAndViewerTest, FailedSaveShowsTheErrorAndKeepsTheEarlierFileAndText) {
    start();
    computeWorkedExample();
    const std::string path = directory() + "/kept.txt";
    prompts.saveAnswer = path;
    const QString before = resultsEdit()->toPlainText();
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only file" : "full disk");
        prompts.shown.clear();
        // The first round leaves the file read-only, so the second starts from a new one.
        std::filesystem::remove(path);
        replaceFileContents(path, "earlier results", LinkAtPath::Follow);
        // The folder stays writable, so it is the file's own permission that has to stop the save,
        // even if a new file could be put in its place.
        if (readOnly) {
            std::filesystem::permissions(
                path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
            click("saveButton");
        } else {
            // The report is longer than 100 bytes, so writing it fails part of the way. The object
            // lives to the end of this block, which covers the click.
            const FileSizeLimit fullDisk(100);
            click("saveButton");
        }
        const std::string reason = readOnly ? "Permission denied." : "File too large.";
        EXPECT_EQ(prompts.errors(),
                  std::vector<std::string>{"Cannot write " + path + ": " + reason});
        EXPECT_EQ(readBack(path), "earlier results");
        EXPECT_EQ(resultsEdit()->toPlainText(), before);
    }
}

TEST_F(ComputeAndViewerTest, PrintAllAndSelectionSendTheTextThenOneLineBreak) {
    start();
    computeWorkedExample();
    trigger("printAllAction");
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs[0], readFixture("tolvane_worked_example.txt") + "\n");

    QTextCursor cursor = resultsEdit()->textCursor();
    // Position 0 is the line break the report opens with. The 12 characters from position 1 are
    // "TOLVANE.EXE:", and the print job adds its one line break to them.
    cursor.setPosition(1);
    cursor.setPosition(1 + 12, QTextCursor::KeepAnchor);
    resultsEdit()->setTextCursor(cursor);
    trigger("printSelectionAction");
    ASSERT_EQ(printer.jobs.size(), 2U);
    EXPECT_EQ(printer.jobs[1], "TOLVANE.EXE:\n");
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ComputeAndViewerTest, PrintSelectionWithoutSelectionWarnsAndPrintsNothing) {
    start();
    computeWorkedExample();
    trigger("printSelectionAction");
    EXPECT_EQ(prompts.warnings(), std::vector<std::string>{"You have not selected any text."});
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ComputeAndViewerTest, RefusedPrintShowsTheErrorAndKeepsTheText) {
    start();
    computeWorkedExample();
    const QString before = resultsEdit()->toPlainText();
    // Given without a full stop; the message shown has one, which the program adds.
    printer.refusal = "No default printer is set up";
    trigger("printAllAction");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{"No default printer is set up."});
    EXPECT_EQ(resultsEdit()->toPlainText(), before);
}

TEST_F(ComputeAndViewerTest, ClosingTheViewerReturnsToTheWorksheetKeepingTheResults) {
    start();
    computeWorkedExample();
    QSignalSpy terminate(m_viewer, &ResultsViewer::terminateRequested);
    // Closing the window counts as going back, not as leaving the program: the worksheet returns
    // and no end is asked for.
    m_viewer->close();
    EXPECT_FALSE(m_viewer->isVisible());
    EXPECT_TRUE(m_worksheet->isVisible());
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_EQ(resultsText(), readFixture("tolvane_worked_example.txt"));
}

TEST_F(ComputeAndViewerTest, ViewerLayoutAndExit) {
    start();
    computeWorkedExample();
    activate(m_viewer);
    EXPECT_EQ(m_viewer->centralWidget()->size(), QSize(792, 554));
    EXPECT_EQ(focused(), find<QPushButton>("returnButton"));
    // Five Tabs lead from the return button round to itself. The results box is among them, so Tab
    // has to move on from there rather than type a tab into the text.
    for (const char* next :
         {"resultsExitButton", "resultsEdit", "saveButton", "clearResultsButton", "returnButton"}) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused()->objectName().toStdString(), next);
    }
    EXPECT_EQ(find<QMenuBar>("menuBar")->actions().at(0)->text(),
              QStringLiteral("&Printer options..."));
    EXPECT_FALSE(m_viewer->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(m_viewer->windowIcon().isNull());

    QSignalSpy terminate(m_viewer, &ResultsViewer::terminateRequested);
    // The first answer keeps the viewer open and the second ends the program, so two questions
    // must give one signal.
    prompts.confirmAnswer = false;
    click("resultsExitButton");
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_TRUE(m_viewer->isVisible());
    prompts.confirmAnswer = true;
    click("resultsExitButton");
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::Confirm).size(), 2U);
}

}  // namespace
