#include "platform_qt/MessageBox.h"

#include <QGuiApplication>
#include <QPainter>
#include <QWindow>
#include <algorithm>

#include "platform_qt/BoxTitleBar.h"

namespace {

constexpr Qt::WindowStates ImposedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

}  // namespace

BoxFraming boxFramingFor(const QWidget* parent) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return BoxFraming::WindowManagers;
    }
    const QWindow* window = parent != nullptr ? parent->window()->windowHandle() : nullptr;
    return window == nullptr || !window->frameMargins().isNull() ? BoxFraming::OwnTitleBar
                                                                 : BoxFraming::Compositors;
}

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text,
                       StandardButtons buttons, QWidget* parent, BoxFraming framing)
    : QMessageBox(icon, title, text, buttons, parent), m_framing(framing) {
    if (framing != BoxFraming::OwnTitleBar) {
        return;
    }
    // Frameless alone: Qt drops the hint when button hints come with it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The box lays its text and buttons out inside its margins: the bar takes the top of
    // them, and the outline a pixel on every side.
    const QMargins margins = contentsMargins();
    setContentsMargins(margins.left() + 1, margins.top() + 1 + BoxTitleBar::Height,
                       margins.right() + 1, margins.bottom() + 1);
    m_titleBar = new BoxTitleBar(*this);
}

bool MessageBox::event(QEvent* event) {
    const bool handled = QMessageBox::event(event);
    if (m_framing != BoxFraming::WindowManagers) {
        keepOwnSize(*event);
    }
    return handled;
}

void MessageBox::keepOwnSize(const QEvent& event) {
    // The box fixes its size to its text whenever it is shown or laid out again: that size,
    // made wide enough for the whole title, is its own. The compositor is told it may give
    // any size from there up, as the protocol has the box take whatever it imposes.
    const QSize anySize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (maximumSize() != anySize) {
        if (m_titleBar != nullptr) {
            setMinimumWidth(std::max(minimumWidth(), m_titleBar->widthForWholeTitle()));
        }
        setMaximumSize(anySize);
    }
    if (event.type() == QEvent::WindowStateChange && (windowState() & ImposedStates) != 0) {
        // Left as soon as the compositor has had the imposed state drawn once.
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~ImposedStates); }, Qt::QueuedConnection);
    } else if (event.type() == QEvent::Resize && (windowState() & ImposedStates) == 0 &&
               size() != minimumSize()) {
        resize(minimumSize());  // a drag on the frame or a tiling stretches nothing
    }
}

void MessageBox::paintEvent(QPaintEvent* event) {
    QMessageBox::paintEvent(event);
    if (m_titleBar == nullptr) {
        return;
    }
    // An outline, so that the box stands apart from a window of the same colour below it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
