#include "windows/TextBoxDrags.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <utility>

namespace {

// Watches the box's viewport, where its mouse events arrive, before the box sees them.
class CopyingDragStart : public QObject {
public:
    CopyingDragStart(QPlainTextEdit& box, std::function<QMimeData*()> selection)
        : QObject(&box), m_box(box), m_viewport(box.viewport()), m_selection(std::move(selection)) {
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The viewport is compared as it was kept, not asked of the box: while the box is
        // destroyed its viewport still sends events here, and the box is no longer whole.
        if (watched != m_viewport || m_replaying) {
            return false;
        }
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                return pressed(*static_cast<QMouseEvent*>(event));
            case QEvent::MouseMove:
                return moved(*static_cast<QMouseEvent*>(event));
            case QEvent::MouseButtonRelease:
                released(*static_cast<QMouseEvent*>(event));
                return false;  // the box takes the release
            default:
                return false;
        }
    }

private:
    // Where the box itself would begin its own drag, which offers a move: a press of the
    // first button, Shift alone not held (it extends the selection), on a place from the
    // selection's start to its end, both included.
    bool startsDrag(const QMouseEvent& press) const {
        const QTextCursor cursor = m_box.textCursor();
        if (press.button() != Qt::LeftButton || press.modifiers() == Qt::ShiftModifier ||
            !cursor.hasSelection()) {
            return false;
        }
        const int hit = m_box.cursorForPosition(press.position().toPoint()).position();
        return hit >= cursor.selectionStart() && hit <= cursor.selectionEnd();
    }

    bool pressed(const QMouseEvent& press) {
        m_pressedInSelection = startsDrag(press);
        m_pressedAt = press.position().toPoint();
        return m_pressedInSelection;
    }

    bool moved(const QMouseEvent& move) {
        if (!m_pressedInSelection) {
            return false;
        }
        if (move.buttons().testFlag(Qt::LeftButton) &&
            (move.position().toPoint() - m_pressedAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            m_pressedInSelection = false;
            auto* drag = new QDrag(m_box.viewport());
            drag->setMimeData(m_selection());
            // What the target answers changes nothing here: a drop back into the box moves
            // the text there (dropActionIn), and anywhere else it was copied.
            drag->exec(Qt::CopyAction, Qt::CopyAction);
        }
        return true;
    }

    void released(const QMouseEvent& release) {
        if (!m_pressedInSelection || release.button() != Qt::LeftButton) {
            return;
        }
        // A click in the selection with no drag: the box's own press, which puts the cursor
        // there on the release that follows.
        m_pressedInSelection = false;
        QMouseEvent press(QEvent::MouseButtonPress, release.position(), release.scenePosition(),
                          release.globalPosition(), Qt::LeftButton, Qt::LeftButton,
                          release.modifiers());
        m_replaying = true;
        QCoreApplication::sendEvent(m_box.viewport(), &press);
        m_replaying = false;
    }

    QPlainTextEdit& m_box;
    QWidget* m_viewport;  // the box's viewport, a child that lives as long as the box
    std::function<QMimeData*()> m_selection;
    bool m_pressedInSelection = false;
    bool m_replaying = false;
    QPoint m_pressedAt;
};

}  // namespace

void dragSelectionAsCopy(QPlainTextEdit& box, std::function<QMimeData*()> selection) {
    new CopyingDragStart(box, std::move(selection));
}

Qt::DropAction dropActionIn(const QPlainTextEdit& box, const QDropEvent& event) {
    const bool ownDrag = event.source() == box.viewport() || event.source() == &box;
    return ownDrag && !event.modifiers().testFlag(Qt::ControlModifier) ? Qt::MoveAction
                                                                       : Qt::CopyAction;
}
