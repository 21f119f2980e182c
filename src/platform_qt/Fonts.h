#pragma once
// The fonts the windows and the printed pages are drawn in, and fontconfig's cache read
// while the application object starts.

#include <QFont>
#include <QString>
#include <thread>

// The desktop's plain sans-serif at a character height in pixels.
QFont SystemFont(int pixelHeight, bool bold = false);

// The font, made smaller a pixel at a time where needed, in which the text fits the width.
QFont FontFittingWidth(QFont font, const QString& text, int width);

// The fixed-pitch face of the reports, on the screen and on paper, with whole-pixel
// advances so that the columns line up as laid out.
QFont FixedPitchFont();

// Fontconfig reads its configuration and font cache when the first font is needed, about
// 9 ms. Begun before the application object, that happens while it connects to the
// display; Wait() before the first font is used.
class FontCacheWarmUp {
public:
    FontCacheWarmUp();
    FontCacheWarmUp(const FontCacheWarmUp&) = delete;
    FontCacheWarmUp& operator=(const FontCacheWarmUp&) = delete;
    ~FontCacheWarmUp() { Wait(); }

    void Wait();

private:
    std::thread m_reading;
};
