#include "platform_qt/Fonts.h"

#include <QFontMetrics>

QFont systemFont(int pixelHeight, bool bold) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont fontFittingWidth(QFont font, const QString& text, int width) {
    constexpr int SmallestPixelSize = 9;
    while (font.pixelSize() > SmallestPixelSize &&
           QFontMetrics(font).horizontalAdvance(text) > width) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    return font;
}

QFont fixedPitchFont() {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Whole-pixel advances: a line of the report as wide as it gets fits the results box
    // (7 pixels a character at 9 points, where unhinted ones take 7.19).
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
