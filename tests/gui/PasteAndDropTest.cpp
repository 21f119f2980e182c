// Pastes, middle clicks and drops into every text box of both windows, whatever the
// clipboard holds: nothing at all, an image alone, a megabyte of one unbroken word. None
// may end the program; the viewer keeps exactly what it was given, and a drop onto the
// notes or the viewer is a copy, which the source never removes.
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <functional>

#include "GuiFixture.h"
#include "platform_qt/TextCells.h"
#include "windows/ResultsTextEdit.h"
#include "windows/ResultsViewer.h"

namespace {

const QString Huge(1 << 20, QLatin1Char('w'));  // one unbroken word of a megabyte

struct Content {
    const char* name;
    std::function<QMimeData*()> make;  // nullptr: the clipboard cleared
    bool hasText;
};

const Content Contents[] = {
    // What an X server's clipboard gives when no program owns it: data with no format.
    {"nothing", [] { return new QMimeData; }, false},
    {"cleared", [] { return nullptr; }, false},
    {"an image alone",
     [] {
         auto* data = new QMimeData;
         QImage image(8, 8, QImage::Format_RGB32);
         image.fill(Qt::red);
         data->setImageData(image);
         return data;
     },
     false},
    {"a megabyte of one word",
     [] {
         auto* data = new QMimeData;
         data->setText(Huge);
         return data;
     },
     true},
};

void offer(const Content& content, QClipboard::Mode mode) {
    QClipboard* clipboard = QApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) {
        return;
    }
    if (QMimeData* data = content.make()) {
        clipboard->setMimeData(data, mode);
    } else {
        clipboard->clear(mode);
    }
}

// The drag events a drop brings, sent to the widget that takes drops; Shift held asks for a
// move rather than a copy.
bool drop(QWidget* target, const QMimeData& data, Qt::DropAction* answered = nullptr,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint at(5, 5);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    if (answered != nullptr) {
        *answered = drop.dropAction();
    }
    return drop.isAccepted();
}

class PasteAndDropTest : public GuiFixture {
protected:
    struct Box {
        const char* name;
        QWidget* widget;       // takes the keys
        QWidget* mouseTarget;  // takes the clicks and drops
        std::function<QString()> text;
    };

    std::vector<Box> boxes() {
        std::vector<Box> boxes;
        for (const int k : {1, 5}) {
            QLineEdit* field = scoreField(k);
            boxes.push_back({k == 1 ? "score field 1" : "score field 5", field, field,
                             [field] { return field->text(); }});
        }
        QPlainTextEdit* notes = notesEdit();
        boxes.push_back(
            {"notes", notes, notes->viewport(), [notes] { return notes->toPlainText(); }});
        QPlainTextEdit* results = resultsEdit();
        boxes.push_back({"viewer", results, results->viewport(),
                         [this] { return QString::fromStdString(m_viewer->savedText()); }});
        return boxes;
    }

    void show(const Box& box) {
        QWidget* window = box.widget->window();
        if (window == m_viewer) {
            m_worksheet->hide();
        } else {
            m_viewer->hide();
        }
        window->show();
        activate(window);
        box.widget->setFocus();
    }
};

TEST_F(PasteAndDropTest, NoPasteDropOrMiddleClickEndsTheProgram) {
    start();
    computeWorkedExample();
    const struct {
        const char* name;
        QClipboard::Mode mode;
        std::function<void(QWidget*, QWidget*)> act;
    } ways[] = {
        {"Ctrl+V", QClipboard::Clipboard,
         [](QWidget* keys, QWidget*) { QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", QClipboard::Clipboard,
         [](QWidget* keys, QWidget*) { QTest::keyClick(keys, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"middle click", QClipboard::Selection,
         [](QWidget*, QWidget* mouse) { QTest::mouseClick(mouse, Qt::MiddleButton); }},
    };
    for (const Box& box : boxes()) {
        for (const Content& content : Contents) {
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(box.name) + ", " + content.name + ", " + way.name);
                show(box);
                const QString before = box.text();
                offer(content, way.mode);
                way.act(box.widget, box.mouseTarget);
                if (!content.hasText) {
                    EXPECT_EQ(box.text(), before);
                }
            }
            SCOPED_TRACE(std::string(box.name) + ", " + content.name + ", a drop");
            show(box);
            const QString before = box.text();
            const std::unique_ptr<QMimeData> data(content.make());
            if (data != nullptr) {
                drop(box.mouseTarget, *data);
            }
            if (!content.hasText) {
                EXPECT_EQ(box.text(), before);
            }
        }
    }
    EXPECT_EQ(terminations, 0);
}

// Whatever they hold, the boxes take what they take of a huge text: the score fields their
// six characters at most, the notes their limit, the viewer all of it, and the viewer
// saves, prints and copies exactly the text given.
TEST_F(PasteAndDropTest, TheViewerKeepsAHugePasteWhole) {
    start();
    computeWorkedExample();
    activate(m_viewer);
    resultsEdit()->setFocus();
    const QString report = resultsEdit()->toPlainText();
    resultsEdit()->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(Huge + QStringLiteral("\r\nnext line"));
    QTest::keyClick(resultsEdit(), Qt::Key_V, Qt::ControlModifier);
    const QString pasted = report + Huge + QStringLiteral("\nnext line");
    EXPECT_EQ(QString::fromStdString(m_viewer->savedText()),
              QString(pasted).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));

    QTest::keyClick(resultsEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(resultsEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), pasted);
    m_viewer->printSelection();
    ASSERT_EQ(printer.jobs.size(), 1U);
    EXPECT_EQ(printer.jobs.back(), pasted.toStdString() + "\n");
    // No block the box lays out at a key holds the whole word.
    for (QTextBlock block = resultsEdit()->document()->begin(); block.isValid();
         block = block.next()) {
        ASSERT_LE(block.length(), 1025);
    }
}

// The place in the document of a character of one long line held in pieces (a block's end
// counts as the next one's start): the blocks' separators take places of their own.
int documentPosition(const QTextDocument& document, int index) {
    QTextBlock block = document.begin();
    while (block.next().isValid() && index >= block.length() - 1) {
        index -= block.length() - 1;
        block = block.next();
    }
    return block.position() + index;
}

// Edits inside a long line held in pieces: each changes the text exactly as it would in one
// line, and Undo takes it back.
TEST_F(PasteAndDropTest, EditsInsideALongLineChangeOnlyWhatTheyEdit) {
    start();
    m_worksheet->hide();
    m_viewer->show();
    activate(m_viewer);
    resultsEdit()->setFocus();
    const QString line = QStringLiteral("a") + QString(3000, QLatin1Char('w')) +
                         QString::fromUcs4(U"\U0001F600") + QString(3000, QLatin1Char('v'));
    const struct {
        const char* name;
        int position;
        std::function<void()> edit;
        QString expected;
    } rows[] = {
        {"Return where a piece begins", 1024,
         [this] { QTest::keyClick(resultsEdit(), Qt::Key_Return); },
         line.left(1024) + QLatin1Char('\n') + line.mid(1024)},
        {"Return inside a piece", 1500, [this] { QTest::keyClick(resultsEdit(), Qt::Key_Return); },
         line.left(1500) + QLatin1Char('\n') + line.mid(1500)},
        {"Shift+Return inside a piece", 1500,
         [this] { QTest::keyClick(resultsEdit(), Qt::Key_Return, Qt::ShiftModifier); },
         line.left(1500) + QLatin1Char('\n') + line.mid(1500)},
        {"Shift+Enter on the keypad where a piece begins", 1024,
         [this] {
             QTest::keyClick(resultsEdit(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
         },
         line.left(1024) + QLatin1Char('\n') + line.mid(1024)},
        {"a line separator pasted", 1500,
         [this] {
             QApplication::clipboard()->setText(QString(QChar::LineSeparator));
             QTest::keyClick(resultsEdit(), Qt::Key_V, Qt::ControlModifier);
         },
         line.left(1500) + QLatin1Char('\n') + line.mid(1500)},
        {"Backspace where a piece begins", 2048,
         [this] { QTest::keyClick(resultsEdit(), Qt::Key_Backspace); },
         line.left(2047) + line.mid(2048)},
        {"Delete where a piece ends", 1023,
         [this] { QTest::keyClick(resultsEdit(), Qt::Key_Delete); },
         line.left(1023) + line.mid(1024)},
        {"Delete at a piece's end", 1024,
         [this] {
             QTest::keyClick(resultsEdit(), Qt::Key_Left);  // the end of the piece before
             QTest::keyClick(resultsEdit(), Qt::Key_Delete);
         },
         line.left(1024) + line.mid(1025)},
        {"a letter typed", 3000, [this] { QTest::keyClick(resultsEdit(), Qt::Key_Z); },
         line.left(3000) + QLatin1Char('z') + line.mid(3000)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resultsEdit()->clear();
        QApplication::clipboard()->setText(line);
        QTest::keyClick(resultsEdit(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(m_viewer->savedText(), line.toStdString());
        ASSERT_GT(resultsEdit()->document()->blockCount(), 1);
        QTextCursor cursor(resultsEdit()->document());
        cursor.setPosition(documentPosition(*resultsEdit()->document(), row.position));
        resultsEdit()->setTextCursor(cursor);
        row.edit();
        const QString saved = QString::fromStdString(m_viewer->savedText());
        const QString expected =
            QString(row.expected).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_EQ(saved.size(), expected.size());
        const qsizetype differ =
            std::mismatch(saved.begin(), saved.end(), expected.begin(), expected.end()).first -
            saved.begin();
        EXPECT_EQ(differ, saved.size())
            << "first difference at " << differ << ": " << saved.mid(differ, 8).toStdString()
            << " / " << expected.mid(differ, 8).toStdString();
        resultsEdit()->undo();
        EXPECT_EQ(m_viewer->savedText(), line.toStdString());
    }
}

// Many short lines pasted, every kind of line break among them, blank lines and lines of
// emoji and tabs: the viewer saves and copies them as they came, each line with its own
// columns; edits at a line's start and end join and part lines as in any other text, and
// Undo takes them back; a report appended after them begins on a line of its own.
TEST_F(PasteAndDropTest, ShortLinesPastedAreLinesOfTheirOwn) {
    start();
    m_worksheet->hide();
    m_viewer->show();
    activate(m_viewer);
    resultsEdit()->setFocus();
    const QString breaks[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r"),
                              QString(QChar::LineSeparator), QString(QChar::ParagraphSeparator)};
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    QString pasted;
    QString lines;  // as the viewer gives them back, with line feeds
    for (int i = 0; i < 3000; ++i) {
        const QString line = i % 7 == 3   ? QString()
                             : i % 5 == 0 ? emoji + QStringLiteral("\tx") + QString::number(i)
                                          : QStringLiteral("line ") + QString::number(i);
        pasted += line + breaks[i % 5];
        lines += line + QLatin1Char('\n');
    }
    pasted += QStringLiteral("end");
    lines += QStringLiteral("end");
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(resultsEdit(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(QString::fromStdString(m_viewer->savedText()),
              QString(lines).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    QTest::keyClick(resultsEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(resultsEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines);

    // Each emoji line's characters begin at their columns: the emoji's two cells, the tab to
    // its stop.
    const qreal cellWidth = QFontMetricsF(resultsEdit()->font()).horizontalAdvance(u'M');
    const qsizetype emojiLine = lines.indexOf(emoji + QStringLiteral("\tx2000"));
    ASSERT_GE(emojiLine, 0);
    const auto leftOf = [&](qsizetype index) {
        QTextCursor cursor(resultsEdit()->document());
        cursor.setPosition(static_cast<int>(index));
        resultsEdit()->setTextCursor(cursor);
        return resultsEdit()->cursorRect().x();
    };
    const int lineLeft = leftOf(emojiLine);
    EXPECT_EQ(leftOf(emojiLine + 2) - lineLeft, qRound(2 * cellWidth));
    EXPECT_EQ(leftOf(emojiLine + 3) - lineLeft, qRound(TabStopCells * cellWidth));

    // Short lines alone: a place in the text is the same place in the document.
    const qsizetype line42 = lines.indexOf(QStringLiteral("line 42\n"));
    const qsizetype line43 = line42 + 8;
    const struct {
        const char* name;
        qsizetype position;
        Qt::Key key;
        QString expected;
    } rows[] = {
        {"Backspace at a line's start", line43, Qt::Key_Backspace,
         lines.left(line43 - 1) + lines.mid(line43)},
        {"Delete at a line's end", line43 - 1, Qt::Key_Delete,
         lines.left(line43 - 1) + lines.mid(line43)},
        {"Return inside a line", line42 + 4, Qt::Key_Return,
         lines.left(line42 + 4) + QLatin1Char('\n') + lines.mid(line42 + 4)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTextCursor cursor(resultsEdit()->document());
        cursor.setPosition(static_cast<int>(row.position));
        resultsEdit()->setTextCursor(cursor);
        QTest::keyClick(resultsEdit(), row.key);
        EXPECT_EQ(qobject_cast<ResultsTextEdit*>(resultsEdit())->text(), row.expected);
        resultsEdit()->undo();
        EXPECT_EQ(qobject_cast<ResultsTextEdit*>(resultsEdit())->text(), lines);
    }

    m_viewer->appendReport({"a report"});
    EXPECT_EQ(qobject_cast<ResultsTextEdit*>(resultsEdit())->text(),
              lines + QStringLiteral("\na report\n"));
}

// A drop from elsewhere (another program's viewer or notes) onto the notes or the viewer:
// answered as a copy, so the source keeps its text however little of it the box takes, also
// when the drop asks for a move. The viewer takes it all, as an edit there. (A real drag's
// own request, which a synthetic drop cannot make, is in ViewerDragTest.)
TEST_F(PasteAndDropTest, ADropFromElsewhereIsACopy) {
    start();
    QMimeData data;
    const QString sent(1287, QLatin1Char('r'));
    data.setText(sent);
    const struct {
        const char* name;
        bool onTheViewer;  // or else on the notes
        int filled;
        Qt::KeyboardModifiers modifiers;
        qsizetype held;  // characters in the box after the drop
    } rows[] = {
        {"empty notes", false, 0, Qt::NoModifier, 250},
        {"full notes", false, 250, Qt::NoModifier, 250},
        {"empty notes, a move asked for", false, 0, Qt::ShiftModifier, 250},
        {"full notes, a move asked for", false, 250, Qt::ShiftModifier, 250},
        {"the viewer", true, 10, Qt::NoModifier, 10 + sent.size()},
        {"the viewer, a move asked for", true, 10, Qt::ShiftModifier, 10 + sent.size()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPlainTextEdit* box = row.onTheViewer ? resultsEdit() : notesEdit();
        box->setPlainText(QString(row.filled, QLatin1Char('n')));
        Qt::DropAction answered = Qt::IgnoreAction;
        drop(box->viewport(), data, &answered, row.modifiers);
        EXPECT_EQ(answered, Qt::CopyAction);
        const QString held =
            row.onTheViewer ? QString::fromStdString(m_viewer->savedText()) : box->toPlainText();
        EXPECT_EQ(held.size(), row.held);
    }
}

}  // namespace
