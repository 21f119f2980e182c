// Drags out of the results viewer and the worksheet, and onto the notes, made by a real
// pointer (xdotool) on a real X server, so that the toolkit's own drag loop runs with the
// answers a target gives: the offscreen platform has no drag loop at all. Whatever a target
// answers, a drag never removes the text it came from; only a drop back into the box it came
// from moves text there (in the viewer, as an edit that Undo takes back).
#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>

#include "GuiFixture.h"
#include "programs/MerrowinProfile.h"
#include "windows/NotesTextEdit.h"

namespace {

// A window of another kind of program that takes whatever is dropped as a move, as a file
// manager or a word processor may: the source would then remove what it sent.
class MoveTarget : public QWidget {
public:
    MoveTarget() {
        setAcceptDrops(true);
        resize(300, 200);
    }
    QString dropped;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { takeAsMove(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { takeAsMove(event); }
    void dropEvent(QDropEvent* event) override {
        takeAsMove(event);
        dropped = event->mimeData()->text();
    }

private:
    static void takeAsMove(QDropEvent* event) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
};

// Waits, handling events (the drag loop among them), until `done` or the time is up.
bool waitFor(const std::function<bool()>& done, int milliseconds) {
    for (int waited = 0; !done() && waited < milliseconds; waited += 20) {
        QTest::qWait(20);
    }
    return done();
}

class ViewerDragTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The drag loop under test is the X server's; elsewhere the test proves nothing.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run on an X server (tests/desktop/with-x-server), QT_QPA_PLATFORM=xcb";
    }

    // The viewer alone on the left of the screen, holding `text` as a paste gives it.
    void showViewerWith(const QString& text) {
        m_worksheet->hide();
        m_viewer->move(0, 0);
        m_viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_viewer));
        resultsEdit()->clear();
        resultsEdit()->setFocus();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(resultsEdit(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(m_viewer->savedText(),
                  QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
    }

    // A window placed right of the viewer, on screen.
    void showBeside(QWidget* window) {
        window->move(m_viewer->frameGeometry().right() + 20, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The point on screen of the character at `position` of a text box.
    static QPoint at(QPlainTextEdit* box, int position) {
        QTextCursor cursor(box->document());
        cursor.setPosition(position);
        const QRect rect = box->cursorRect(cursor);
        return box->viewport()->mapToGlobal(QPoint(rect.left() + 3, rect.center().y()));
    }

    // Presses the pointer's first button at `from`, moves it to `to` in steps, with pauses
    // that let the drag loop see each, and lets go there; the events handled meanwhile.
    static void dragWithPointer(QPoint from, QPoint to) {
        const auto number = [](int n) { return QString::number(n); };
        QStringList steps = {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                             number(from.x()), number(from.y())};
        steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown")
              << QStringLiteral("1");
        for (const QPoint at : {from + QPoint(15, 0), to - QPoint(5, 0), to}) {
            steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove")
                  << number(at.x()) << number(at.y());
        }
        steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
              << QStringLiteral("1") << QStringLiteral("sleep") << QStringLiteral("0.3");
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), steps);
        ASSERT_TRUE(xdotool.waitForStarted()) << "xdotool is missing: run scripts/setup";
        ASSERT_TRUE(waitFor([&] { return xdotool.state() == QProcess::NotRunning; }, 20000));
        ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
        QTest::qWait(200);  // the drop's answer, and what the source does with it
    }

    void TearDown() override {
        m_other.reset();
        m_moveTarget.reset();
        GuiFixture::TearDown();
    }

    std::unique_ptr<MoveTarget> m_moveTarget;
    std::unique_ptr<ProgramWindows> m_other;  // the other program's windows
};

// The report and a long line after it: what a drag of all of it carries.
QString viewerText() {
    return QStringLiteral("Scores entered\nFirst line of the report\n") +
           QString(3000, QLatin1Char('w')) + QStringLiteral("\nlast line");
}

TEST_F(ViewerDragTest, ADragOutOfTheViewerLeavesItsTextWhole) {
    start();
    const QString text = viewerText();

    const struct {
        const char* name;
        std::function<QWidget*()> target;  // the window dropped onto, shown beside the viewer
        std::function<QPoint(QWidget*)> dropAt;
        std::function<void(QWidget*)> check;  // what the target took
    } rows[] = {
        {"a window that takes the drop as a move",
         [this] {
             m_moveTarget = std::make_unique<MoveTarget>();
             return m_moveTarget.get();
         },
         [](QWidget* target) { return target->mapToGlobal(target->rect().center()); },
         [&text](QWidget* target) {
             EXPECT_EQ(static_cast<MoveTarget*>(target)->dropped.toStdString(), text.toStdString());
         }},
        {"the notes of the other program's worksheet",
         [this] {
             m_other = std::make_unique<ProgramWindows>(merrowinProfile(), prompts, printer,
                                                        directory(), [] {});
             return &m_other->worksheet();
         },
         [](QWidget* worksheet) {
             auto* notes = worksheet->findChild<QPlainTextEdit*>(QStringLiteral("notesEdit"));
             return notes->viewport()->mapToGlobal(notes->viewport()->rect().center());
         },
         [&text](QWidget* worksheet) {
             auto* notes = worksheet->findChild<QPlainTextEdit*>(QStringLiteral("notesEdit"));
             EXPECT_EQ(notes->toPlainText().toStdString(), notesInsertion(text, 250).toStdString());
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        showViewerWith(text);
        const std::string before = m_viewer->savedText();
        QWidget* target = row.target();
        showBeside(target);
        resultsEdit()->selectAll();
        resultsEdit()->verticalScrollBar()->setValue(0);  // the start of the text in sight
        dragWithPointer(at(resultsEdit(), 2), row.dropAt(target));
        row.check(target);
        EXPECT_EQ(m_viewer->savedText(), before);
        target->hide();
    }
}

// The worksheet's boxes as sources: the notes' selection dragged onto a window that takes it
// as a move, or onto the other program's viewer (which takes a drop from elsewhere with the
// action proposed), stays in the notes. A score field starts no drag: a press in its
// selection and a move select, and nothing leaves the field.
TEST_F(ViewerDragTest, ADragOutOfTheWorksheetLeavesItsBoxWhole) {
    start();
    m_worksheet->move(0, 0);
    activate(m_worksheet);
    const QString notes = QStringLiteral("jilt, seen on Tuesday");
    const QString score = QStringLiteral("100");

    const struct {
        const char* name;
        std::function<QWidget*()> target;
        std::function<QPoint(QWidget*)> dropAt;
        std::function<QString(QWidget*)> taken;  // the text the target holds after the drop
    } targets[] = {
        {"a window that takes the drop as a move",
         [this] {
             m_moveTarget = std::make_unique<MoveTarget>();
             return m_moveTarget.get();
         },
         [](QWidget* target) { return target->mapToGlobal(target->rect().center()); },
         [](QWidget* target) { return static_cast<MoveTarget*>(target)->dropped; }},
        {"the other program's viewer",
         [this] {
             m_other = std::make_unique<ProgramWindows>(merrowinProfile(), prompts, printer,
                                                        directory(), [] {});
             return &m_other->viewer();
         },
         [](QWidget* viewer) {
             auto* box = viewer->findChild<QPlainTextEdit*>(QStringLiteral("resultsEdit"));
             return box->viewport()->mapToGlobal(box->viewport()->rect().center());
         },
         [](QWidget* viewer) {
             return viewer->findChild<QPlainTextEdit*>(QStringLiteral("resultsEdit"))
                 ->toPlainText();
         }},
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        QWidget* window = target.target();
        showBeside(window);

        SCOPED_TRACE("from the notes");
        notesEdit()->setPlainText(notes);
        notesEdit()->setFocus();
        notesEdit()->selectAll();
        dragWithPointer(at(notesEdit(), 2), target.dropAt(window));
        EXPECT_EQ(target.taken(window).toStdString(), notes.toStdString());
        EXPECT_EQ(notesEdit()->toPlainText().toStdString(), notes.toStdString());

        SCOPED_TRACE("from a score field");
        const QString before = target.taken(window);
        QLineEdit* field = scoreField(1);
        field->setText(score);
        field->setFocus();
        field->selectAll();
        dragWithPointer(
            field->mapToGlobal(QPoint(field->contentsRect().left() + 5, field->height() / 2)),
            target.dropAt(window));
        EXPECT_EQ(target.taken(window).toStdString(), before.toStdString());
        EXPECT_EQ(field->text().toStdString(), score.toStdString());
        window->hide();
    }
}

// A drop back into the viewer moves the text, as in any text box, and Undo takes it back.
TEST_F(ViewerDragTest, ADropBackIntoTheViewerMovesTheTextUndoably) {
    start();
    const QString text = QStringLiteral("first line\nsecond line\nthird line");
    showViewerWith(text);
    QTextCursor selection(resultsEdit()->document());
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);  // "first"
    resultsEdit()->setTextCursor(selection);
    dragWithPointer(at(resultsEdit(), 2), at(resultsEdit(), static_cast<int>(text.size())) +
                                              QPoint(30, 0));  // past the end of the last line
    EXPECT_EQ(m_viewer->savedText(), " line\r\nsecond line\r\nthird linefirst");
    resultsEdit()->setFocus();
    QTest::keyClick(resultsEdit(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_viewer->savedText(), "first line\r\nsecond line\r\nthird line");
}

// So do the notes: their own text, dragged and dropped back into them, moves there.
TEST_F(ViewerDragTest, ADropBackIntoTheNotesMovesTheText) {
    start();
    m_worksheet->move(0, 0);
    activate(m_worksheet);
    const QString text = QStringLiteral("first second third");
    notesEdit()->setPlainText(text);
    notesEdit()->setFocus();
    QTextCursor selection(notesEdit()->document());
    selection.setPosition(0);
    selection.setPosition(5, QTextCursor::KeepAnchor);  // "first"
    notesEdit()->setTextCursor(selection);
    dragWithPointer(at(notesEdit(), 2), at(notesEdit(), static_cast<int>(text.size())) +
                                            QPoint(30, 0));  // past the end of the line
    EXPECT_EQ(notesEdit()->toPlainText().toStdString(), " second thirdfirst");
}

// A toolkit text box's own drag asks for a move: dropped onto the notes, which take only
// what fits, or onto the viewer, which takes it all as an edit there, it is answered as a
// copy and the source keeps all it had.
TEST_F(ViewerDragTest, ADropOntoTheNotesOrTheViewerLeavesTheSourceWhole) {
    start();
    const QString sent = QString(1287, QLatin1Char('r'));
    const struct {
        const char* name;
        bool onTheViewer;  // or else on the notes
        int filled;
        std::string held;  // what the box holds after the drop
    } rows[] = {
        {"empty notes", false, 0, std::string(250, 'r')},
        {"full notes", false, 250, std::string(250, 'n')},
        {"the viewer", true, 0, sent.toStdString()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* window = row.onTheViewer ? static_cast<QWidget*>(m_viewer) : m_worksheet;
        m_worksheet->setVisible(!row.onTheViewer);
        m_viewer->setVisible(row.onTheViewer);
        window->move(0, 0);
        activate(window);
        QPlainTextEdit* box = row.onTheViewer ? resultsEdit() : notesEdit();
        box->setPlainText(QString(row.filled, QLatin1Char('n')));
        QPlainTextEdit source;
        source.setPlainText(sent);
        source.resize(300, 200);
        source.move(window->frameGeometry().right() + 20, 0);
        source.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
        source.selectAll();
        dragWithPointer(at(&source, 2),
                        box->viewport()->mapToGlobal(box->viewport()->rect().center()));
        const std::string held =
            row.onTheViewer ? m_viewer->savedText() : box->toPlainText().toStdString();
        EXPECT_EQ(held, row.held);
        EXPECT_EQ(source.toPlainText().toStdString(), sent.toStdString());
    }
}

}  // namespace
