#include "template_forms/ResultsTextEdit.h"

#include <QFontMetricsF>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

ResultsTextEdit::ResultsTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

QMimeData* ResultsTextEdit::createMimeDataFromSelection() const {
    // A selection separates its paragraphs with U+2029; the clipboard wants line feeds.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(PreformattedHtml(text, font()));
    return data;
}

QString PreformattedHtml(const QString& text, const QFont& font) {
    // A word processor's default page leaves 170 mm across (A4, 2 cm margins; US Letter
    // leaves more): the block's size is the box's, or smaller so the widest line fits there
    // in this face and keeps its columns. 6 points at least, still readable.
    constexpr double TextWidthPt = 170 / 25.4 * 72;
    constexpr double SmallestPt = 6;
    constexpr int EmPixels = 1000;  // measured large: hinting does not round the advance
    qsizetype columns = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        columns = std::max(columns, line.size());
    }
    QFont measured(font);
    measured.setPixelSize(EmPixels);
    const double advancePerPt =
        QFontMetricsF(measured).horizontalAdvance(QLatin1Char('M')) / EmPixels;
    double pointSize = font.pointSizeF();
    if (columns > 0 && advancePerPt > 0) {
        constexpr double HalfPoints = 2;  // sizes in half points, rounded down to fit
        const double fitting =
            std::floor(TextWidthPt / (static_cast<double>(columns) * advancePerPt) * HalfPoints) /
            HalfPoints;
        pointSize = std::max(SmallestPt, pointSize > 0 ? std::min(pointSize, fitting) : fitting);
    }
    return QStringLiteral(
               "<html><body><pre style=\"font-family: '%1', monospace; font-size: "
               "%2pt\">%3</pre></body></html>")
        .arg(font.family().toHtmlEscaped(), QString::number(pointSize),
             text.toHtmlEscaped());  // in one pass: a "%1" in the text stays as it is
}
