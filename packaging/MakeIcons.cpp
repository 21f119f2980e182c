// Writes each program's icon into an icon theme folder, from the drawing the windows use:
// a scalable SVG and PNG files at the sizes named. score-calculator's menu icon is the
// generic one; its windows carry the icon of the profile they show.
//   make_icons OUTPUT_FOLDER SIZE[,SIZE...] ICON_NAME=PROGRAM...
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <iostream>
#include <optional>

#include "platform_qt/ProgramIcon.h"
#include "programs/MerrowinProfile.h"
#include "programs/TolvaneProfile.h"

namespace {

struct IconLook {
    QColor colour;
    QChar letter;
};

IconLook lookOf(const ScaleProfile& profile) {
    return {QColor::fromRgb(profile.iconColour), QLatin1Char(profile.iconLetter)};
}

// The menu icon of the program that opens any profile is no battery's: the slate grey a
// profile file that states no icon_colour gets, and S for "Score Calculator".
constexpr QRgb GenericIconColour = 0x455A64;

std::optional<IconLook> lookNamed(const QString& program) {
    if (program == QLatin1String("tolvane")) {
        return lookOf(tolvaneProfile());
    }
    if (program == QLatin1String("merrowin")) {
        return lookOf(merrowinProfile());
    }
    if (program == QLatin1String("score-calculator")) {
        return IconLook{QColor::fromRgb(GenericIconColour), QLatin1Char('S')};
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::cerr << "usage: make_icons OUTPUT_FOLDER SIZE[,SIZE...] ICON_NAME=PROGRAM...\n";
        return 2;
    }
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    const QStringList sizes = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','));
    constexpr int Grid = 32;  // the drawing's own size
    for (int i = 3; i < argc; ++i) {
        const QStringList pair = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        const std::optional<IconLook> look = pair.size() == 2 ? lookNamed(pair[1]) : std::nullopt;
        if (!look) {
            std::cerr << "not an icon name and a program: " << argv[i] << "\n";
            return 2;
        }
        const QString& name = pair[0];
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
        paintProgramIcon(painter, Grid, look->colour, look->letter);
        painter.end();

        for (const QString& sizeText : sizes) {
            const int size = sizeText.toInt();
            const QString folder = theme.filePath(QStringLiteral("%1x%1/apps").arg(size));
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter pixels(&image);
            paintProgramIcon(pixels, size, look->colour, look->letter);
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
