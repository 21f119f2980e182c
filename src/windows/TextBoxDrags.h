#pragma once
// Drags out of the notes and the results box, and drops into them. The toolkit's text box
// offers its selection as a move and removes it when the target answers so, though the
// target may keep part of the text or none of it (the notes keep what their limit leaves);
// and it takes a drop with whatever action the source proposes, so that a source in another
// program removes what it sent. Here a drag out of a box offers a copy alone, and whatever a
// target answers, the box keeps its text; a drop from anywhere else is taken as a copy. Only
// the box's own text, dragged and dropped back into it, moves, as in any text box.

#include <QDropEvent>
#include <QPlainTextEdit>
#include <functional>
#include <type_traits>

class QMimeData;

// From now on a press in `box`'s selection and a move start a drag that carries
// `selection()` (the box's own data for its selection) and offers a copy alone; a press
// there without a move puts the cursor at it, as the box itself does.
void dragSelectionAsCopy(QPlainTextEdit& box, std::function<QMimeData*()> selection);

// The action `box` takes a drop with: its own drag dropped back into it moves the text
// (Ctrl held copies it); a drag from anywhere else is copied.
Qt::DropAction dropActionIn(const QPlainTextEdit& box, const QDropEvent& event);

// Hands `event` to `handle` (the toolkit's handler of a drag entering, moving over or
// dropped on `box`) as an event that offers only the action dropActionIn gives, and answers
// `event` as that one was answered.
template <typename Event, typename Handle>
void takeDropAsItsAction(Event& event, const QPlainTextEdit& box, Handle handle) {
    const Qt::DropAction action = dropActionIn(box, event);
    const auto position = [&event] {
        if constexpr (std::is_same_v<Event, QDropEvent>) {
            return event.position();
        } else {
            return event.position().toPoint();  // enter and move events take whole pixels
        }
    };
    Event offered(position(), action, event.mimeData(), event.buttons(), event.modifiers());
    handle(&offered);
    event.setDropAction(action);
    event.setAccepted(offered.isAccepted());
}
