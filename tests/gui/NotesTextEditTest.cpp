// The notes' limit and the characters they refuse, decided on a paste before the box sees
// it, and applied the same way to what is typed.
#include <QClipboard>
#include <QKeyEvent>
#include <functional>
#include <random>

#include "GuiFixture.h"
#include "scoring/NotesLines.h"
#include "scoring/ResultsReport.h"
#include "windows/NotesTextEdit.h"

namespace {

// The numbers count code points, as the notes' limit does, not UTF-16 units: Family is three
// people and two joiners, so 5, though its size() is 8.
const QString Family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");  // 5
const QString EAcute = QStringLiteral("e\u0301");                                         // 2
const QString Emoji = QString::fromUcs4(U"\U0001F600");  // one character, two UTF-16 units

QString repeated(const QString& text, qsizetype times) {
    QString result;
    for (qsizetype i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// Calls notesInsertion directly, with no window. Refused characters use none of the room, so 300
// controls and "xy" with room for 1 still keep "x". The cut falls between clusters: "ab" and
// Family need 7, so room 6 keeps only "ab".
TEST(NotesInsertion, KeepsWholeClustersWithinTheRoomAndDropsControlCharacters) {
    const struct {
        const char* name;
        QString incoming;
        qsizetype room;
        // Only the refused character itself goes: the escape before "[1m" is dropped while "[1m"
        // stays as ordinary text. One letter with 200 accents in room for 150 leaves nothing,
        // since no part of a cluster may stay.
        QString kept;
    } rows[] = {
        {"fits whole", QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {"cut at the room", QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {"no room", QStringLiteral("abc"), 0, QString()},
        {"a family emoji that does not fit is left out whole", QStringLiteral("ab") + Family, 6,
         QStringLiteral("ab")},
        {"a family emoji that fits is kept", QStringLiteral("ab") + Family, 7,
         QStringLiteral("ab") + Family},
        {"an accent stays with its letter", QStringLiteral("ab") + EAcute, 3, QStringLiteral("ab")},
        {"NUL, escape, DEL and a C1 control dropped, tab and breaks kept",
         QString::fromUtf16(u"a\0b\x1b[1m\tc\x7f\r\nd\u0085e", 15), 20,
         QStringLiteral("ab[1m\tc\r\nde")},
        {"dropped characters take no room", QString(300, QChar(u'\x01')) + QStringLiteral("xy"), 1,
         QStringLiteral("x")},
        {"a megabyte of one word", QString(1 << 20, QLatin1Char('w')), 250,
         QString(250, QLatin1Char('w'))},
        {"directional overrides, embeddings and isolates dropped",
         QString::fromUtf16(
             u"\u202Eexe.live\u202C \u202Aa\u202Bb\u202Dc \u2066d\u2067e\u2068f\u2069"),
         50, QStringLiteral("exe.live abc def")},
        {"direction marks dropped, the joiners that emoji and scripts need kept",
         QString::fromUtf16(u"\u200Fa\u200Eb\u061Cc \u200D\u200C"), 50,
         QString::fromUtf16(u"abc \u200D\u200C")},
        {"line and paragraph separators become line feeds",
         QString::fromUtf16(u"one\u2028two\u2029three"), 50, QStringLiteral("one\ntwo\nthree")},
        {"a cluster longer than the look-ahead, cut off by the room",
         QStringLiteral("a") + QString(200, QChar(0x0301)), 150, QString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(notesInsertion(row.incoming, row.room), row.kept);
    }
}

class NotesTextEditTest : public GuiFixture {
protected:
    // Goes through the clipboard and a Ctrl+V key press, so the box's own paste handling decides
    // what is kept; setting the text directly would not test that path.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(notesEdit(), Qt::Key_V, Qt::ControlModifier);
    }
};

// Typed and pasted text together may reach 250 code points. With "ab" typed, 49 lines of five
// characters make 247 and "lin" fills the last three places.
TEST_F(NotesTextEditTest, ALargePasteKeepsWhatTheLimitLeaves) {
    start();
    notesEdit()->setFocus();
    const struct {
        const char* name;
        QString typed;
        QString pasted;
        // The cut ends the paste: after 246 letters Family would make 251, so it is left out, and
        // the x behind it goes too although four places are free.
        QString kept;
    } rows[] = {
        {"one unbroken word of a megabyte",
         {},
         QString(1 << 20, QLatin1Char('w')),
         QString(250, QLatin1Char('w'))},
        {"a megabyte of lines", QStringLiteral("ab"), repeated(QStringLiteral("line\n"), 200000),
         QStringLiteral("ab") + repeated(QStringLiteral("line\n"), 49) + QStringLiteral("lin")},
        // The limit counts a character outside the Basic Multilingual Plane once.
        {"200 emoji fit whole", {}, repeated(Emoji, 200), repeated(Emoji, 200)},
        {"the first 250 emoji of 300", {}, repeated(Emoji, 300), repeated(Emoji, 250)},
        {"emoji after typed text", QStringLiteral("ab"), repeated(Emoji, 300),
         QStringLiteral("ab") + repeated(Emoji, 248)},
        {"a family emoji at the limit left out whole", QString(246, QLatin1Char('n')),
         Family + QStringLiteral("x"), QString(246, QLatin1Char('n'))},
        {"control characters dropped", QStringLiteral("a"),
         QString::fromUtf16(u"b\0c\x1b\x07"
                            u"d",
                            6),
         QStringLiteral("abcd")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one window, so the box is emptied first, or the text of the row before
        // would use up the room.
        notesEdit()->clear();
        QTest::keyClicks(notesEdit(), row.typed);
        paste(row.pasted);
        // Both sizes are in UTF-16 units, so 250 emoji give 500 here; a wrong length shows as a
        // plain number beside the long texts.
        EXPECT_EQ(notesEdit()->toPlainText().size(), row.kept.size());
        EXPECT_EQ(notesEdit()->toPlainText(), row.kept);
    }

    // A paste over a selection has the selection's room as well.
    notesEdit()->setPlainText(QString(250, QLatin1Char('n')));
    // The box is full, yet eight letters fit because the 250 selected ones give up their places.
    notesEdit()->selectAll();
    paste(QStringLiteral("replaced"));
    EXPECT_EQ(notesEdit()->toPlainText(), QStringLiteral("replaced"));
    EXPECT_TRUE(prompts.shown.empty());
}

// The box wraps where the report does: its lines, printed, are the lines the characters'
// rule gives at the report's notes width, for words, numbers, punctuation, accents that
// join their letter, tabs and runs of blanks, in named cases and in random ones.
TEST_F(NotesTextEditTest, ShowsTheLinesTheReportPrints) {
    start();
    const std::size_t columns = reportNotesColumns();
    // The cases below are built around 86 columns, such as 84 letters followed by blanks that run
    // past the end. If the notes width changes, the test stops here, since those cases would no
    // longer meet the line's end.
    ASSERT_EQ(columns, 86U);
    std::vector<std::pair<std::string, QString>> texts = {
        {"one unbroken word", QString(250, QLatin1Char('w'))},
        {"words of a line's width", QString(86, QLatin1Char('w')) + QStringLiteral(" v")},
        {"hyphens, dates and slashes at the line's end",
         QString(80, QLatin1Char('x')) + QStringLiteral(" re-test 2024-05-01 and/or 1/2")},
        {"blanks past the line's end",
         QString(84, QLatin1Char('x')) + QString(30, QLatin1Char(' ')) + QStringLiteral("end")},
        {"blanks that begin a paragraph",
         QString(20, QLatin1Char(' ')) + QString(80, QLatin1Char('y'))},
        {"punctuation after a blank",
         QString(84, QLatin1Char('x')) + QStringLiteral(" !? (a) \"q\"")},
        {"decomposed accents", repeated(QStringLiteral("Rene\u0301e Zoe\u0308 "), 12)},
        {"tabs", repeated(QStringLiteral("a\tbc\t"), 30)},
        {"lines of their own", QStringLiteral("first\n\n") + QString(100, QLatin1Char('z'))},
    };
    // A new seed on each run widens the texts covered; it is in the trace, so a failure can be
    // repeated by putting that number here.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each entry must be one UTF-16 unit, because at() picks single units and would take half of a
    // surrogate pair. The repeated blanks make a blank likelier than any other pick.
    const QString alphabet = QString::fromUtf8(
        "abcdefghijklmnopqrstuvwxyzABCXYZ\u00e9\u00df0123456789      "
        ".,;:!?-/()[]{}\"'%$+&*@#<=>~|_\u2026\u2013\u2014\u00ab\u00bb\u201c\u201d\u2018"
        "\u2019\u00bf\u00a1\u00b0\u00a7\u00a0\u20ac\t");
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    // No text is longer than the 250 characters the box takes; otherwise the box would hold less
    // than the text notesLines is given.
    std::uniform_int_distribution<int> length(1, 250);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int n = 0; n < 300; ++n) {
        QString text;
        for (int i = length(random); i > 0; --i) {
            // Words of letters mostly, as notes are written.
            const int kind = percent(random);
            // Of the 100 values, 0 to 14 give a blank, 15 to 34 an entry of the alphabet and the
            // other 65 a small letter: 35 gives 35 % 26 = 9, a j.
            text += kind < 15   ? QChar(QLatin1Char(' '))
                    : kind < 35 ? alphabet.at(pick(random))
                                : QChar(QLatin1Char('a' + kind % 26));
        }
        texts.emplace_back("random text " + std::to_string(n), text);
    }
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name + ": " + text.toStdString());
        notesEdit()->setPlainText(text);
        std::vector<std::string> printed;
        // These lines come from the box's own wrapping, while notesLines wraps the same text with
        // no box at all; both must break at the same places.
        for (const std::string& line : m_worksheet->displayedNotesLines()) {
            printed.push_back(fittedLine(line, columns));
        }
        ASSERT_EQ(printed, notesLines(text.toStdString(), columns));
    }
}

// Typed characters meet the same rules: a control character an input sends is dropped, and
// the limit takes a whole cluster from what was just typed.
TEST_F(NotesTextEditTest, TypedTextMeetsTheSameRules) {
    start();
    notesEdit()->setFocus();
    QTest::keyClicks(notesEdit(), QStringLiteral("ab"));
    // This brings neither a key press nor a paste, so the rule has to hold for text that reaches
    // the document by another way.
    notesEdit()->insertPlainText(QStringLiteral("\x1b\x01"));  // as an input method commits it
    EXPECT_EQ(notesEdit()->toPlainText(), QStringLiteral("ab"));

    notesEdit()->setPlainText(QString(248, QLatin1Char('n')));
    // setPlainText leaves the cursor at the start; without this move the accented letters would go
    // in front of the others.
    notesEdit()->moveCursor(QTextCursor::End);
    notesEdit()->insertPlainText(EAcute + EAcute);  // four characters where two are left
    // The first pair fills places 249 and 250; the second goes whole, leaving no bare e and no
    // loose accent.
    EXPECT_EQ(notesEdit()->toPlainText(), QString(248, QLatin1Char('n')) + EAcute);
}

// Shift+Return is one edit, as Return is: Undo takes the line break back and nothing else.
TEST_F(NotesTextEditTest, UndoTakesBackAShiftReturnAsAReturn) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier},
        {"Shift+Enter on the keypad", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Nothing here clears the box between rows: each relies on start() to give empty notes, or
        // the text would not be exactly the two words.
        start();
        notesEdit()->setFocus();
        QTest::keyClicks(notesEdit(), QStringLiteral("first"));
        QTest::keyClick(notesEdit(), row.key, row.modifiers);
        QTest::keyClicks(notesEdit(), QStringLiteral("second"));
        ASSERT_EQ(notesEdit()->toPlainText(), QStringLiteral("first\nsecond"));
        // Letters typed in one run are one undo step, so a single Ctrl+Z removes all of "second".
        // Were the line break two edits, the next Ctrl+Z would take back only part of it.
        QTest::keyClick(notesEdit(), Qt::Key_Z, Qt::ControlModifier);  // the word typed after
        QTest::keyClick(notesEdit(), Qt::Key_Z, Qt::ControlModifier);  // the line break
        EXPECT_EQ(notesEdit()->toPlainText().toStdString(), "first");
        // toRawText does not turn separators into line feeds as toPlainText does, so it shows the
        // characters the document really holds.
        EXPECT_EQ(notesEdit()->document()->toRawText().toStdString(), "first");
    }
}

// Shift+Return and a line separator from anywhere else are the line break Return types, in
// the box and in the report; a directional override never reaches the report.
TEST_F(NotesTextEditTest, LineBreaksAndDirectionalCharactersAsReturnAndTypingGive) {
    const struct {
        const char* name;
        // Each way of entering gets the box itself, so rows can mix key clicks, hand-made key
        // events and direct insertion, and all must end in the same two lines.
        std::function<void(QPlainTextEdit*)> enter;
    } rows[] = {
        {"Return",
         [](QPlainTextEdit* notes) {
             QTest::keyClicks(notes, QStringLiteral("first"));
             QTest::keyClick(notes, Qt::Key_Return);
             QTest::keyClicks(notes, QStringLiteral("second"));
         }},
        {"Shift+Return",
         [](QPlainTextEdit* notes) {
             QTest::keyClicks(notes, QStringLiteral("first"));
             QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
             QTest::keyClicks(notes, QStringLiteral("second"));
         }},
        {"Shift+Enter on the keypad",
         [](QPlainTextEdit* notes) {
             QTest::keyClicks(notes, QStringLiteral("first"));
             QTest::keyClick(notes, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
             QTest::keyClicks(notes, QStringLiteral("second"));
         }},
        {"a line separator as an input method commits it",
         [](QPlainTextEdit* notes) {
             notes->insertPlainText(QString::fromUtf16(u"first\u2028second"));
         }},
        {"overrides typed around the words",
         [](QPlainTextEdit* notes) {
             // As a keyboard layout types them: keys with no key code, only their text.
             for (const QChar c : QString::fromUtf16(u"\u202Efirst\u202C")) {
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                 // sendEvent delivers at once and does not take ownership, so an event on the
                 // stack will do.
                 QApplication::sendEvent(notes, &key);
             }
             QTest::keyClick(notes, Qt::Key_Return);
             // The second word takes the other route, inserted whole with an isolate and an
             // override in front, so one row covers both typed and inserted characters.
             notes->insertPlainText(QString::fromUtf16(u"\u2066\u202Dsecond\u2069"));
         }},
        {"direction marks typed around the words",
         [](QPlainTextEdit* notes) {
             for (const QChar c : QString::fromUtf16(u"\u200Ffirst\u200E")) {
                 QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                 QApplication::sendEvent(notes, &key);
             }
             QTest::keyClick(notes, Qt::Key_Return);
             notes->insertPlainText(QString::fromUtf16(u"\u061Csecond"));
         }},
    };
    QString returnsReport;  // the first row's, with Return
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        start();
        notesEdit()->setFocus();
        row.enter(notesEdit());
        // toPlainText gives a line feed for a line separator too, so this check alone cannot tell
        // U+2028 from the break Return makes; the reports are compared as well.
        EXPECT_EQ(notesEdit()->toPlainText(), QStringLiteral("first\nsecond"));
        computeWorkedExample();
        const QString report = QString::fromStdString(m_viewer->savedText());
        // An empty string marks the first row, whose report becomes the standard for the rest; its
        // own comparison below is with itself. The search proves that the notes are in that
        // report, with CR LF after "first"; otherwise reports that lacked the notes would all
        // agree.
        if (returnsReport.isEmpty()) {
            returnsReport = report;
            ASSERT_NE(report.indexOf(QStringLiteral("first\r\n")), -1);
        }
        // Whole reports are compared, so a single directional character left in a later row's
        // notes fails here.
        EXPECT_EQ(report.toStdString(), returnsReport.toStdString());
    }
}

}  // namespace
