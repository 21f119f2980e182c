#include "platform_qt/BoxTitleBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int Edge = 6;          // pixels between the bar's ends and the icon or the button
constexpr int IconSide = 20;     // pixels: the box's icon at the bar's left end
constexpr int ButtonSide = 22;   // pixels: the close button at its right end
constexpr int TitlePixels = 14;  // the title's size, as Qt's own bar draws the windows' titles
// Room kept at either end for the icon or the button, so that the title is centred over the
// whole bar, as over the windows' own bars.
constexpr int EndRoom = Edge + std::max(IconSide, ButtonSide) + Edge;

// A cross of two strokes in the title's colour, as Qt's own bar draws close.
QIcon closeCross(const QColor& colour) {
    constexpr int Scale = 2;  // drawn at twice its size: sharp on a screen scaled up
    constexpr int CrossSide = 8;
    QPixmap pixmap(ButtonSide * Scale, ButtonSide * Scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2 * Scale, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross(QPointF(ButtonSide - CrossSide, ButtonSide - CrossSide) * Scale / 2,
                       QSizeF(CrossSide, CrossSide) * Scale);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
    painter.end();
    pixmap.setDevicePixelRatio(Scale);
    return QIcon(pixmap);
}

}  // namespace

BoxTitleBar::BoxTitleBar(QWidget& box) : QWidget(&box), m_box(box) {
    setObjectName(QStringLiteral("boxTitleBar"));

    m_title = new QLabel(box.windowTitle(), this);
    m_title->setObjectName(QStringLiteral("boxTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont font = m_title->font();
    font.setPixelSize(TitlePixels);
    m_title->setFont(font);
    // A press on the title is a press on the bar: it moves the box.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&box, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        m_title->setText(title);
        followBox();
    });

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setIcon(closeCross(palette().color(QPalette::WindowText)));
    m_close->setIconSize(QSize(ButtonSide, ButtonSide));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);  // Escape is the keyboard's way, as in any box
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    // The box's own close: a box answers it as it answers Escape.
    connect(m_close, &QToolButton::clicked, &box, &QWidget::close);

    box.installEventFilter(this);
    followBox();
}

int BoxTitleBar::widthForWholeTitle() const {
    return 2 * EndRoom + m_title->sizeHint().width();
}

bool BoxTitleBar::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        followBox();
    }
    return false;
}

void BoxTitleBar::followBox() {
    // One pixel inside the box, whose outline frames it.
    setGeometry(1, 1, m_box.width() - 2, Height);
    m_title->setGeometry(EndRoom, 0, std::max(0, width() - 2 * EndRoom), Height);
    m_close->setGeometry(width() - Edge - ButtonSide, (Height - ButtonSide) / 2, ButtonSide,
                         ButtonSide);
}

void BoxTitleBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    m_box.windowIcon().paint(&painter, QRect(Edge, (Height - IconSide) / 2, IconSide, IconSide));
}

void BoxTitleBar::mousePressEvent(QMouseEvent* event) {
    // The compositor moves the box, as it would by a title bar of its own.
    if (event->button() == Qt::LeftButton && m_box.windowHandle() != nullptr) {
        m_box.windowHandle()->startSystemMove();
    }
    event->accept();
}

void BoxTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();  // a box of one size: a double click maximises nothing
}
