/*
 * Builds a title bar from ordinary widgets and fits it to a window in one of two ways. Where the
 * controls stand at fixed places, AddTitleBarAbove moves them down and makes the window taller;
 * where the box has its own layout, AddTitleBarToBox widens the top margin and watches for
 * resizes. Both take the toolkit's frame off before they create the bar. The bar is a child of its
 * window, follows its title and icon through signals, and leaves dragging to the windowing system.
 */
#include "platform_qt/TitleBar.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// The button shows only an icon, so one text serves both as its tooltip and as the name a screen
// reader speaks. The bar, as parent, owns the button.
QToolButton* MakeBarButton(QWidget* bar, const char* name, QStyle::StandardPixmap icon,
                           const QString& description) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(bar->style()->standardIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // the keyboard's way is the window menu
    button->setToolTip(description);
    button->setAccessibleName(description);
    return button;
}

}  // namespace

bool UsesOwnTitleBars() {
    // A prefix test, so that variants such as "wayland-egl" count too. The name is empty until the
    // application object exists, and the answer is then false.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TitleBar::TitleBar(QWidget& window, TitleBarButtons buttons) : QWidget(&window), m_window(window) {
    setObjectName(QStringLiteral("titleBar"));
    setFixedHeight(Height);
    // A child widget fills no background unless told to.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);

    auto* icon = new QToolButton(this);
    icon->setObjectName(QStringLiteral("windowMenuButton"));
    icon->setIcon(window.windowIcon());
    icon->setAutoRaise(true);
    icon->setFocusPolicy(Qt::NoFocus);
    row->addWidget(icon);

    m_title = new QLabel(window.windowTitle(), this);
    m_title->setObjectName(QStringLiteral("titleText"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    // The stretch gives the title all the width left over, which pushes the buttons to the right
    // edge.
    row->addWidget(m_title, 1);
    // The texts above were copied once; these connections carry later changes over.
    connect(&window, &QWidget::windowTitleChanged, m_title, &QLabel::setText);
    connect(&window, &QWidget::windowIconChanged, icon, &QToolButton::setIcon);

    if (buttons == TitleBarButtons::None) {
        icon->setEnabled(false);  // shows the icon, opens nothing
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("windowMenu"));
    menu->addAction(QStringLiteral("Minimise"), &window, &QWidget::showMinimized);
    menu->addAction(QStringLiteral("Close"), &window, &QWidget::close);
    // setMenu does not take ownership: the menu belongs to the bar, its parent.
    icon->setMenu(menu);
    icon->setPopupMode(QToolButton::InstantPopup);
    icon->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    icon->setAccessibleName(QStringLiteral("Window menu"));

    QToolButton* minimise = MakeBarButton(this, "minimiseButton", QStyle::SP_TitleBarMinButton,
                                          QStringLiteral("Minimise"));
    connect(minimise, &QToolButton::clicked, &window, &QWidget::showMinimized);
    row->addWidget(minimise);
    QToolButton* close =
        MakeBarButton(this, "closeButton", QStyle::SP_TitleBarCloseButton, QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, &window, &QWidget::close);
    row->addWidget(close);
}

// setWindowFlags replaces the whole set of flags and hides a window already on screen, so call
// this before showing it.
void TakeAwayToolkitTitleBar(QWidget& window, Qt::WindowType type) {
    // Frameless alone: the toolkit drops the hint when button hints come with it.
    window.setWindowFlags(type | Qt::FramelessWindowHint);
}

// windowHandle() is null until the native window exists, hence the test. Presses of any button are
// accepted, so they do not travel on to the window beneath.
void TitleBar::mousePressEvent(QMouseEvent* event) {
    // The compositor moves the window, as it would by its own title bar.
    if (event->button() == Qt::LeftButton && m_window.windowHandle() != nullptr) {
        m_window.windowHandle()->startSystemMove();
    }
    event->accept();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();  // a window of one size: a double click maximises nothing
}

void AddTitleBarAbove(QWidget& window, TitleBarButtons buttons) {
    // Taken before the bar is created, or the bar would be moved as well. Direct children alone:
    // deeper widgets move with their parents and would otherwise shift twice.
    const QList<QWidget*> controls = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        control->move(control->pos() + QPoint(0, TitleBar::Height));
    }
    // Works from the present size, so the window must have its final one by now: 400 by 300
    // becomes 400 by 330.
    window.setFixedSize(window.width(), window.height() + TitleBar::Height);
    TakeAwayToolkitTitleBar(window);
    auto* bar = new TitleBar(window, buttons);
    bar->setGeometry(0, 0, window.width(), TitleBar::Height);
}

void AddTitleBarToBox(QWidget& box) {
    TakeAwayToolkitTitleBar(box, Qt::Dialog);
    // The box lays itself out inside its margins: the bar takes the top of them and follows
    // the box's width.
    const QMargins margins = box.contentsMargins();
    // A top margin of 9 becomes 39, which keeps the layout clear of the bar.
    box.setContentsMargins(margins.left(), margins.top() + TitleBar::Height, margins.right(),
                           margins.bottom());
    auto* bar = new TitleBar(box, TitleBarButtons::None);
    class FollowWidth : public QObject {
    public:
        // Being the bar's child, the filter is deleted with it.
        FollowWidth(QWidget& box, TitleBar& bar) : QObject(&bar), m_bar(bar) {
            box.installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize) {
                // The filter is installed on the box alone, so the watched object is a widget.
                m_bar.setGeometry(0, 0, static_cast<QWidget*>(watched)->width(), TitleBar::Height);
            }
            // False lets the box handle the event itself.
            return false;
        }

    private:
        TitleBar& m_bar;
    };
    // The bar gets its first geometry from the box's resize event, which Qt delivers by the time
    // the box is first shown.
    new FollowWidth(box, *bar);
}
