#include "platform_qt/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

void paintProgramIcon(QPainter& painter, int size, const QColor& colour, QChar letter) {
    // Drawn on a grid of 32 units: a sheet of results with a bell curve on it.
    constexpr double Grid = 32;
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
        painter.drawText(badge, Qt::AlignCenter, QString(letter));
    }
    painter.restore();
}

QIcon programIcon(const QColor& colour, QChar letter) {
    // Drawn rather than loaded, so each window carries it with no file beside the program;
    // the installed icon files are made from the same drawing.
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintProgramIcon(painter, size, colour, letter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
