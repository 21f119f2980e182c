#pragma once
// The fonts the windows and the printed pages are drawn in.

#include <QFont>
#include <QString>

// The desktop's plain sans-serif at a character height in pixels.
QFont systemFont(int pixelHeight, bool bold = false);

// The font, made smaller a pixel at a time where needed, in which the text fits the width.
QFont fontFittingWidth(QFont font, const QString& text, int width);

// The fixed-pitch face of the reports, on the screen and on paper, with whole-pixel
// advances so that the columns line up as laid out.
QFont fixedPitchFont();
