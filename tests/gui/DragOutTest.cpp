// What a drag out of each box of both windows offers, seen in the drag the box starts when the
// pointer, pressed in its selection, moves. The offscreen platform runs no drag loop (the
// drag ends at once with no target), so what a target answers is in ViewerDragTest, on a
// real X server; here the drag itself must carry the selection and offer a copy alone, so
// that no target can take it as a move.
#include <QChildEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <functional>
#include <initializer_list>
#include <vector>

#include "GuiFixture.h"

namespace {

// Records what is made as a child of some widgets: a drag is made as a child of the widget it
// starts from (a text box's viewport, or the box).
class ChildrenMade : public QObject {
public:
    explicit ChildrenMade(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets) {
            widget->installEventFilter(this);
        }
    }

    // The drags among them that are still there.
    std::vector<QDrag*> drags() const {
        std::vector<QDrag*> found;
        for (const QPointer<QObject>& child : m_children) {
            if (auto* drag = qobject_cast<QDrag*>(child.data())) {
                found.push_back(drag);
            }
        }
        return found;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            m_children.emplace_back(static_cast<QChildEvent*>(event)->child());
        }
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_children;
};

class DragOutTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // Elsewhere the drag would wait in a real drag loop for a pointer that never comes.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"))
            << "run offscreen (QT_QPA_PLATFORM=offscreen)";
    }

    // Presses the first button at `from` on `surface`, moves past the distance that starts
    // a drag, and lets go.
    static void dragFrom(QWidget* surface, QPoint from) {
        const QPoint to = from + QPoint(QApplication::startDragDistance() + 10, 0);
        QTest::mousePress(surface, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(surface, to);
        QTest::mouseRelease(surface, Qt::LeftButton, Qt::NoModifier, to);
    }

    // A point of the box's viewport on the character at `position`.
    static QPoint at(QPlainTextEdit* box, int position) {
        QTextCursor cursor(box->document());
        cursor.setPosition(position);
        const QRect rect = box->cursorRect(cursor);
        return {rect.left() + 3, rect.center().y()};
    }
};

// Pressed anywhere from the selection's first character to the far half of its last (where
// the toolkit's own drag would begin too).
TEST_F(DragOutTest, TheNotesAndTheViewerOfferTheirSelectionAsACopyAlone) {
    start();
    const QString notes = QStringLiteral("jilt, seen on Tuesday");
    const QString report = QStringLiteral("Scores entered\nFirst line of the report");
    const struct {
        const char* name;
        std::function<QPlainTextEdit*()> box;
        QString text;
        int selectionStart;
        int selectionEnd;
        std::function<QPoint(QPlainTextEdit*)> pressAt;
        QString selected;
    } rows[] = {
        {"the notes, all of them", [this] { return notesEdit(); }, notes, 0, 21,
         [](QPlainTextEdit* box) { return at(box, 1); }, notes},
        {"the notes, a word, pressed on the far half of its last letter",
         [this] { return notesEdit(); }, notes, 6, 10,
         [](QPlainTextEdit* box) { return at(box, 10) - QPoint(5, 0); }, QStringLiteral("seen")},
        {"the viewer, a line and a half", [this] { return resultsEdit(); }, report, 7, 20,
         [](QPlainTextEdit* box) { return at(box, 8); }, QStringLiteral("entered\nFirst")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QPlainTextEdit* box = row.box();
        m_worksheet->setVisible(box->window() == m_worksheet);
        m_viewer->setVisible(box->window() == m_viewer);
        activate(box->window());
        box->setPlainText(row.text);
        box->setFocus();
        QTextCursor selection(box->document());
        selection.setPosition(row.selectionStart);
        selection.setPosition(row.selectionEnd, QTextCursor::KeepAnchor);
        box->setTextCursor(selection);

        ChildrenMade made({box, box->viewport()});
        dragFrom(box->viewport(), row.pressAt(box));
        const std::vector<QDrag*> drags = made.drags();
        ASSERT_EQ(drags.size(), 1U);
        EXPECT_EQ(drags[0]->supportedActions(), Qt::DropActions(Qt::CopyAction));
        EXPECT_EQ(drags[0]->defaultAction(), Qt::CopyAction);
        EXPECT_EQ(drags[0]->mimeData()->text().toStdString(), row.selected.toStdString());
        EXPECT_EQ(box->toPlainText().toStdString(), row.text.toStdString());
    }
}

// A score field starts no drag, as the toolkit's fields do unless told to: pressed in its
// selection and moved, the pointer selects, and the score stays whole.
TEST_F(DragOutTest, AScoreFieldStartsNoDrag) {
    start();
    for (const int k : {1, 5}) {
        SCOPED_TRACE(k);
        QLineEdit* field = scoreField(k);
        field->setText(QStringLiteral("100"));
        field->setFocus();
        field->selectAll();
        ChildrenMade made({field});
        dragFrom(field, QPoint(field->contentsRect().left() + 5, field->height() / 2));
        EXPECT_TRUE(made.drags().empty());
        EXPECT_EQ(field->text(), QStringLiteral("100"));
    }
}

}  // namespace
