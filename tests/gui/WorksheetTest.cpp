/*
 * Drives the worksheet window with simulated keys, clicks and focus changes, then checks its text,
 * focus, sizes and prompts. Each test first calls start, which the fixture supplies, and only then
 * looks up controls or sends input. Boxes and beeps go to the fixture's prompts object, which
 * lists them in the order they came, so a test can check both that a refusal was reported and that
 * an ordinary action stayed silent. The length limits are tested on both sides of the boundary,
 * and several tests go on from the text and focus their earlier steps left behind.
 */
#include <QClipboard>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <functional>

#include "GuiFixture.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"

namespace {

class WorksheetTest : public GuiFixture {};

TEST_F(WorksheetTest, CreationShowsTheProfileAndEmptyFieldsInBothPrograms) {
    // Everything expected below is read from the profile, apart from what both programs share:
    // five visible rows, the window size and the viewer's title.
    for (const ScaleProfile* profile : {&tolvaneProfile(), &merrowinProfile()}) {
        SCOPED_TRACE(profile->entriesFileName);
        start(*profile);
        EXPECT_EQ(m_worksheet->windowTitle().toStdString(), profile->programTitle);
        EXPECT_EQ(find<QPlainTextEdit>("descriptionBox")->toPlainText().toStdString(),
                  profile->description);
        // Eight rows exist and the first five show. The hidden ones must be there and be empty
        // too, since the lookup covers all eight.
        for (int k = 1; k <= 8; ++k) {
            SCOPED_TRACE(k);
            auto* label =
                find<QLabel>(QStringLiteral("scoreLabel%1").arg(k).toLatin1().constData());
            EXPECT_EQ(scoreField(k)->isVisible(), k <= 5);
            EXPECT_EQ(label->isVisible(), k <= 5);
            EXPECT_TRUE(scoreField(k)->text().isEmpty());
            if (k <= 5) {
                // Rows count from 1 and indexes from 0, so row 5 reads indexes[4]. The check stays
                // inside the visible rows so that it asks for no entry past that one.
                EXPECT_EQ(label->text().toStdString(),
                          profile->indexes[static_cast<std::size_t>(k - 1)].fieldLabel);
            }
        }
        EXPECT_TRUE(notesEdit()->toPlainText().isEmpty());
        EXPECT_EQ(focused(), scoreField(1));
        EXPECT_EQ(m_worksheet->size(), QSize(792, 573));
        EXPECT_FALSE(m_viewer->isVisible());
        EXPECT_EQ(m_viewer->windowTitle(), QStringLiteral("Output"));
        EXPECT_TRUE(resultsEdit()->toPlainText().isEmpty());
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(WorksheetTest, ShowingPutsTheFocusInFieldFiveOnceFieldOneHoldsText) {
    start();
    QTest::keyClicks(scoreField(1), "100");
    // Focus is parked in a field that is neither possible answer, so finding it in field 5 proves
    // that showing the window moved it there.
    scoreField(3)->setFocus();
    reshow();
    EXPECT_EQ(focused(), scoreField(5));

    // Focus is still in field 5 from the step before, so its arrival in field 1 comes from the
    // second showing and the emptied field.
    scoreField(1)->clear();
    reshow();
    EXPECT_EQ(focused(), scoreField(1));
}

TEST_F(WorksheetTest, DescriptionScrollsOnlyPastFiveHundredFiftyCharacters) {
    start();
    auto* description = find<QPlainTextEdit>("descriptionBox");
    EXPECT_EQ(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Setting the text is enough to change the policy, with no new showing: 550 characters turn
    // the bar off and 551 turn it on again.
    description->setPlainText(QString(550, QLatin1Char('x')));
    EXPECT_EQ(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    description->setPlainText(QString(551, QLatin1Char('x')));
    EXPECT_EQ(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(WorksheetTest, NotesGrowOnReturnOrSecondLineAndShrinkOnLeaving) {
    start();
    QPlainTextEdit* notes = notesEdit();
    notes->setFocus();
    QTest::keyClicks(notes, "short note");
    EXPECT_EQ(notes->height(), 25);
    // Return alone makes the box grow, before the second line holds a character.
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->height(), 70);
    QTest::keyClicks(notes, "second line");
    EXPECT_EQ(notes->height(), 70);
    QTest::keyClick(notes, Qt::Key_Tab);  // Tab leaves the notes and types nothing
    EXPECT_EQ(focused(), find<QPushButton>("computeButton"));
    // Leaving shrinks the box although its text still has two lines; coming back to it grows it
    // again for the same reason, without a key being typed.
    EXPECT_EQ(notes->height(), 25);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("short note\nsecond line"));
    notes->setFocus();
    EXPECT_EQ(notes->height(), 70);
    EXPECT_EQ(notes->y(), 110);
}

// The notes, grown while typed in, lie over the top of row 1, as the layout has them. A click
// reaches what shows where it lands: below the notes, the field or its caption puts the
// cursor in the field (the notes shrink as on leaving) and the score typed next lands there;
// on the notes, the cursor stays in them. The clicks go to the window, which finds the
// control under the pointer, as a real click does.
TEST_F(WorksheetTest, AClickReachesWhatShowsWhereTheGrownNotesLieOverRowOne) {
    start();
    QPlainTextEdit* notes = notesEdit();
    // Clicks are given in the window's coordinates, so each control's rectangle is mapped to the
    // window before points are taken from it.
    const auto inWindow = [this](const QWidget* control) {
        return QRect(control->mapTo(m_worksheet, QPoint(0, 0)), control->size());
    };
    const auto caption = [this](int k) {
        return find<QLabel>(QStringLiteral("scoreLabel%1").arg(k).toLatin1().constData());
    };
    // Both rectangles are taken while the notes are still small. They serve every row below, which
    // relies on row 1 staying where it is when the notes grow over it.
    const QRect field = inWindow(scoreField(1));
    const QRect label = inWindow(caption(1));

    // The points are functions because they depend on the bottom edge of the grown notes, known
    // only once a row has made them grow. QRect's bottom is its last line of pixels: notes at y
    // 110 and 70 high end at 179, so bottom + 1, here 180, is the first line below them.
    const struct {
        const char* name;
        std::function<QPoint(QRect grownNotes)> at;
        int landsInField;  // 0: the notes
    } rows[] = {
        {"the top line of the field that shows",
         [&](QRect grown) { return QPoint(field.center().x(), grown.bottom() + 1); }, 1},
        {"the middle of what shows of the field",
         [&](QRect grown) {
             // Halfway between the first line below the notes and the field's last line; the
             // centre of the whole field could lie under the notes.
             return QPoint(field.center().x(), (grown.bottom() + 1 + field.bottom()) / 2);
         },
         1},
        {"what shows of the caption",
         [&](QRect grown) { return QPoint(label.left() + 20, grown.bottom() + 3); }, 1},
        {"the caption right of the field",
         [&](QRect grown) { return QPoint(field.right() + 5, grown.bottom() + 3); }, 1},
        {"the caption of row 3", [&](QRect) { return inWindow(caption(3)).center(); }, 3},
        {"the notes over the field",
         [&](QRect grown) { return QPoint(field.center().x(), grown.bottom() - 2); }, 0},
        {"the notes over the caption",
         [&](QRect grown) { return QPoint(label.left() + 20, grown.bottom() - 2); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Earlier rows leave a score or extra notes text behind, so each row starts from empty
        // fields and the same short note.
        for (int k = 1; k <= 5; ++k) {
            scoreField(k)->clear();
        }
        notes->setPlainText(QStringLiteral("jilt"));
        notes->setFocus();
        // Setting the text leaves the cursor at its start; without this move, Return would give an
        // empty line followed by the word instead of the word followed by an empty line.
        notes->moveCursor(QTextCursor::End);
        QTest::keyClick(notes, Qt::Key_Return);
        const QRect grown = inWindow(notes);
        ASSERT_EQ(grown.height(), 70);
        // Over the top of the field, and short of its foot.
        ASSERT_LT(field.top(), grown.bottom());
        // Both conditions must hold for the rows to mean anything: the notes have to cover part of
        // the field and leave part of it in sight.
        ASSERT_LT(grown.bottom(), field.bottom());

        QTest::mouseClick(m_worksheet->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          row.at(grown));
        // The keys go to whatever has the focus after the click, not to a named control, so a
        // click that reached the wrong one shows up as text in the wrong place.
        QTest::keyClicks(focused(), "100");
        if (row.landsInField != 0) {
            EXPECT_EQ(focused(), scoreField(row.landsInField));
            EXPECT_EQ(scoreField(row.landsInField)->text(), QStringLiteral("100"));
            EXPECT_EQ(notes->toPlainText(), QStringLiteral("jilt\n"));
            EXPECT_EQ(notes->height(), 25);
        } else {
            EXPECT_EQ(focused(), notes);
            // A click in the notes also moves their cursor, so where the digits land is left open.
            // Only the total is fixed: 4 letters, a line break and 3 digits make 8 characters.
            EXPECT_EQ(notes->toPlainText().size(), QStringLiteral("jilt\n100").size());
            EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("100")));
            EXPECT_EQ(notes->height(), 70);
            for (int k = 1; k <= 5; ++k) {
                EXPECT_TRUE(scoreField(k)->text().isEmpty()) << k;
            }
        }
    }
}

TEST_F(WorksheetTest, AWrappedLineCountsAsSeveral) {
    start();
    QPlainTextEdit* notes = notesEdit();
    notes->setFocus();
    QTest::keyClicks(notes, QString(60, QLatin1Char('a')));
    // Sixty narrow letters still fit on one line. The words added next contain no Return, so the
    // growth after them comes from wrapping alone.
    EXPECT_EQ(notes->height(), 25);
    QTest::keyClicks(notes, QStringLiteral(" and then a few more words than one line holds"));
    EXPECT_GT(m_worksheet->displayedNotesLines().size(), 1U);
    EXPECT_EQ(notes->height(), 70);
}

TEST_F(WorksheetTest, NotesKeepAtMostTwoHundredFiftyCharactersSilently) {
    start();
    notesEdit()->setFocus();
    // 253 characters are typed: 240 and the ten digits make 250, and the last three are dropped.
    // Unlike a score field, the notes give no warning.
    QTest::keyClicks(notesEdit(), QString(240, QLatin1Char('n')) + QStringLiteral("0123456789XYZ"));
    EXPECT_EQ(notesEdit()->toPlainText(), QString(240, QLatin1Char('n')) + "0123456789");
    EXPECT_TRUE(prompts.shown.empty());
}

// A character outside the Basic Multilingual Plane takes two UTF-16 units (and four bytes
// of UTF-8); a score field's limit counts it as the user does, once. (The notes' limit is
// tested with the notes' other pastes.)
TEST_F(WorksheetTest, AWideCharacterInAScoreFieldCountsOnce) {
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    start();
    // Five digits and a pasted emoji are six characters, a seventh is cut.
    QLineEdit* field = scoreField(1);
    field->setFocus();
    QTest::keyClicks(field, "12345");
    field->insert(emoji);  // as a paste from the field's menu puts it
    // The key's release gives the field its chance to check the length, and six characters must
    // pass. In UTF-16 units the text is already 7 long, so a limit counted in units would warn
    // here.
    QTest::keyClick(field, Qt::Key_End);
    EXPECT_TRUE(prompts.shown.empty());
    // This makes seven characters in eight units. The cut must take the new digit alone and leave
    // both halves of the emoji.
    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(field->text(), QStringLiteral("12345") + emoji);
    EXPECT_EQ(prompts.warnings(),
              std::vector<std::string>{"Maximum length of input is 6 characters."});
}

TEST_F(WorksheetTest, TabCycleSkipsTheHiddenRowsAndTheDescription) {
    start();
    // The list starts after field 1, where the focus begins, and ends with it, which proves that
    // the cycle closes. Each Tab goes to the control the previous one reached, so the order
    // matters.
    const std::vector<QWidget*> cycle = {scoreField(2),
                                         scoreField(3),
                                         scoreField(4),
                                         scoreField(5),
                                         notesEdit(),
                                         find<QPushButton>("computeButton"),
                                         find<QPushButton>("clearButton"),
                                         find<QPushButton>("exitButton"),
                                         scoreField(1)};
    scoreField(1)->setFocus();
    for (QWidget* expected : cycle) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), expected) << expected->objectName().toStdString();
    }
}

TEST_F(WorksheetTest, ClearDataEmptiesFieldsAndNotesAndFocusesFieldOne) {
    start();
    typeScores({"100", "85", "115", "70", "130"});
    QTest::keyClicks(notesEdit(), "note");
    click("clearButton");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_TRUE(scoreField(k)->text().isEmpty());
    }
    EXPECT_TRUE(notesEdit()->toPlainText().isEmpty());
    EXPECT_EQ(focused(), scoreField(1));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(WorksheetTest, ExitAsksAndEndsOnlyOnYes) {
    start();
    // The spy counts over the whole test: 0 after the refusal and 1 after the consent, so the
    // first click must not have ended the program late.
    QSignalSpy terminate(m_worksheet, &WorksheetWindow::terminateRequested);
    typeScores({"100"});
    prompts.confirmAnswer = false;
    click("exitButton");
    EXPECT_EQ(prompts.textsOf(FakePrompts::Kind::Confirm),
              std::vector<std::string>{"Exit from program?"});
    EXPECT_EQ(terminate.count(), 0);
    EXPECT_EQ(scoreField(1)->text(), QStringLiteral("100"));
    EXPECT_TRUE(m_worksheet->isVisible());

    prompts.confirmAnswer = true;
    click("exitButton");
    EXPECT_EQ(terminate.count(), 1);
}

TEST_F(WorksheetTest, ClosingTheWindowEndsWithoutAsking) {
    start();
    QSignalSpy terminate(m_worksheet, &WorksheetWindow::terminateRequested);
    m_worksheet->close();
    EXPECT_EQ(terminate.count(), 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(WorksheetTest, KeyFilterRefusesNonNumericKeysWithBeepThenWarning) {
    start();
    QLineEdit* field = scoreField(2);
    field->setFocus();
    // Of the six keys, the letter, the plus and the space are refused. Each gives a beep and then
    // a warning, so six entries are recorded, beeps at even places and warnings at odd ones.
    QTest::keyClicks(field, "1a2+ 3");
    EXPECT_EQ(field->text(), QStringLiteral("123"));
    EXPECT_EQ(prompts.beeps(), 3U);
    ASSERT_EQ(prompts.shown.size(), 6U);
    for (std::size_t i = 0; i < prompts.shown.size(); i += 2) {
        EXPECT_EQ(prompts.shown[i].kind, FakePrompts::Kind::Beep);
        EXPECT_EQ(prompts.shown[i + 1].text, "INPUT ERROR\r\rEnter numeric data only.");
    }
}

TEST_F(WorksheetTest, KeyFilterTurnsCommaIntoPointAndLeavesEditingKeysAlone) {
    start();
    QLineEdit* field = scoreField(1);
    field->setFocus();
    QTest::keyClicks(field, "-98,5");
    EXPECT_EQ(field->text(), QStringLiteral("-98.5"));
    QTest::keyClick(field, Qt::Key_Home);
    // Delete at the start takes the minus and Backspace at the end takes the 5, so -98.5 becomes
    // 98. with its point kept; the arrows change nothing.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Right);
    EXPECT_EQ(field->text(), QStringLiteral("98."));
    EXPECT_TRUE(prompts.shown.empty());

    // Pasting and copying by keyboard are refused like a letter, each with one beep and one
    // warning, and the text stays as it was.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);  // a control character
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(prompts.beeps(), 2U);
    EXPECT_EQ(prompts.warnings().size(), 2U);
    EXPECT_EQ(field->text(), QStringLiteral("98."));
}

TEST_F(WorksheetTest, SeventhCharacterIsCutWithBeepAndWarningAndTheRestSelected) {
    start();
    QLineEdit* field = scoreField(4);
    field->setFocus();
    QTest::keyClicks(field, "123456");
    EXPECT_TRUE(prompts.shown.empty());
    QTest::keyClick(field, Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("123456"));
    // The remaining six characters are left selected, so the next key starts the entry afresh
    // instead of making it too long again.
    EXPECT_EQ(field->selectedText(), QStringLiteral("123456"));
    ASSERT_EQ(prompts.shown.size(), 2U);
    EXPECT_EQ(prompts.shown[0].kind, FakePrompts::Kind::Beep);
    EXPECT_EQ(prompts.shown[1].text, "Maximum length of input is 6 characters.");
    // Only that field is touched.
    EXPECT_TRUE(scoreField(3)->text().isEmpty());
    QTest::keyClick(field, Qt::Key_9);  // replaces the selected entry
    EXPECT_EQ(field->text(), QStringLiteral("9"));
}

// A held key repeats its presses and releases; only the real release cuts the entry.
TEST_F(WorksheetTest, AHeldKeyIsCutOnlyWhenItIsReleased) {
    start();
    QLineEdit* field = scoreField(2);
    field->setFocus();
    QTest::keyClicks(field, "123456");
    QTest::keyPress(field, Qt::Key_7);
    // The last argument marks the release as an automatic repeat. The field must ignore it and go
    // on holding seven characters, which also shows that the limit acts on release and not on the
    // press.
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"),
                              true);
    QApplication::sendEvent(field, &repeatedRelease);
    EXPECT_EQ(field->text(), QStringLiteral("1234567"));
    EXPECT_TRUE(prompts.shown.empty());
    QTest::keyRelease(field, Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("123456"));
    EXPECT_EQ(prompts.warnings(),
              std::vector<std::string>{"Maximum length of input is 6 characters."});
}

}  // namespace
