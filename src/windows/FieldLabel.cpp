/*
 * Moves the keyboard focus to the buddy on a left press, provided one is set and enabled.
 */
#include "windows/FieldLabel.h"

#include <QMouseEvent>

FieldLabel::FieldLabel(QWidget* parent) : QLabel(parent) {}

void FieldLabel::mousePressEvent(QMouseEvent* event) {
    QWidget* field = buddy();
    if (event->button() == Qt::LeftButton && field != nullptr && field->isEnabled()) {
        field->setFocus(Qt::MouseFocusReason);
    }
    QLabel::mousePressEvent(event);
}
