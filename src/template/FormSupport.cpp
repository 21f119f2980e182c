#include "template/FormSupport.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <QtMath>
#include <algorithm>

QFont SystemFont(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont FontFittingWidth(QFont font, const QString& text, int width) {
    constexpr int SmallestPixelSize = 9;
    while (font.pixelSize() > SmallestPixelSize &&
           QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Whole-pixel advances, as the layout's Courier New had: 101 columns of report fit the
    // results box (7 pixels a character at 9 points, where unhinted ones take 7.19).
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | bevel);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QFont& font) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(font);
    button->setGeometry(geometry);
    // Outside a dialog there is no default button: Return presses the focused one only.
    button->setAutoDefault(true);
    button->setAccessibleName(caption.trimmed());
    return button;
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen =
        window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

qsizetype CodePointCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

char RegionalDecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : '.';
}

void UsePaperColours(QWidget& box) {
    QPalette palette = box.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, Qt::darkGray);
    box.setPalette(palette);
}

QFont FontShowingSixCharacters(const QLineEdit& field, const QFont& font) {
    // The room QLineEdit leaves for text: inside its frame, less the two pixels it keeps
    // clear on each side and one for the cursor.
    constexpr int LineEditSideMargin = 2;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.rect();
    option.lineWidth = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    const int room = contents.width() - 2 * LineEditSideMargin - 1;

    const QFontMetrics metrics(font);
    QChar widest = QLatin1Char('0');
    for (const QChar c : QStringLiteral("0123456789-.")) {
        if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) {
            widest = c;
        }
    }
    return FontFittingWidth(font, QString(6, widest), room);
}

WholeLinesTextEdit::WholeLinesTextEdit(int margin, QWidget* parent)
    : QPlainTextEdit(parent), m_margin(margin) {
    // The blank strip under the text is the box's own, in the colour behind its text.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The text wraps at the box's width; a sideways scroll bar would only take a line away.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KeepWholeLines();
}

void WholeLinesTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    KeepWholeLines();
}

void WholeLinesTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        KeepWholeLines();
    }
}

void WholeLinesTextEdit::KeepWholeLines() {
    // The margin lies outside the scrolled area, so a box scrolled down by some lines
    // shows whole lines as well as one at the top of its text.
    document()->setDocumentMargin(0);
    // The box stacks its lines at whole pixels: the height of a laid-out line, rounded up.
    const QTextBlock block = document()->firstBlock();
    document()->documentLayout()->blockBoundingRect(block);
    const int lineSpacing = block.layout() != nullptr && block.layout()->lineCount() > 0
                                ? qCeil(block.layout()->lineAt(0).height())
                                : qCeil(QFontMetricsF(font()).height());
    const int height = contentsRect().height();  // inside the frame
    const int wholeLines = std::max(1, (height - m_margin) / lineSpacing);
    const int below = std::max(0, height - m_margin - wholeLines * lineSpacing);
    setViewportMargins(m_margin, m_margin, m_margin, below);
}

void PaintProgramIcon(QPainter& painter, int size, const ScaleProfile& profile) {
    // Drawn on a grid of 32 units: a sheet of results with a bell curve on it.
    constexpr double Grid = 32;
    const QColor colour = QColor::fromRgb(profile.IconColour);
    painter.save();
    painter.scale(size / Grid, size / Grid);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 2.5, 23, 27));
    QPainterPath curve;
    curve.moveTo(6, 25);
    curve.cubicTo(12, 25, 13, 8, 16, 8);
    curve.cubicTo(19, 8, 20, 25, 26, 25);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
    // The letter on a badge in the program's colour, where it can be read (the colour
    // alone tells the programs apart at the smallest sizes).
    constexpr int SmallestWithLetter = 22;
    if (size >= SmallestWithLetter) {
        const QRectF badge(17, 17, 14, 14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(badge);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString(QLatin1Char(profile.IconLetter)));
    }
    painter.restore();
}

QIcon ProgramIcon(const ScaleProfile& profile) {
    // Drawn rather than loaded, so each window carries it with no file beside the program;
    // the installed icon files are made from the same drawing.
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        PaintProgramIcon(painter, size, profile);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
