// Writes the programs' icon into an icon theme folder, from the drawing the windows use:
// a scalable SVG and PNG files at the sizes desktops ask for.
//   make_icons OUTPUT_FOLDER ICON_NAME...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <iostream>

#include "template/FormSupport.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER ICON_NAME...\n";
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    constexpr int Grid = 32;  // the drawing's own size
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QString scalable = theme.filePath(QStringLiteral("scalable/apps"));
        if (!QDir().mkpath(scalable)) {
            std::cerr << "cannot create " << scalable.toStdString() << "\n";
            return 1;
        }
        QSvgGenerator svg;
        svg.setFileName(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
        svg.setSize(QSize(Grid, Grid));
        svg.setViewBox(QRect(0, 0, Grid, Grid));
        svg.setTitle(name);
        QPainter painter(&svg);
        PaintProgramIcon(painter, Grid);
        painter.end();

        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter pixels(&image);
            PaintProgramIcon(pixels, size);
            pixels.end();
            if (!QDir().mkpath(folder) ||
                !image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
                std::cerr << "cannot write the icon into " << folder.toStdString() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
