#include "platform/QtTextPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>

#include "platform/IoError.h"

namespace {

constexpr int PrintPointSize = 8;  // the results box's fixed-pitch font, printed small

// A line wider than the page continues on the next printed line.
QStringList WrapToColumns(const QString& line, int columns) {
    if (columns <= 0 || line.size() <= columns) {
        return {line};
    }
    QStringList pieces;
    for (qsizetype start = 0; start < line.size(); start += columns) {
        pieces.append(line.mid(start, columns));
    }
    return pieces;
}

}  // namespace

void QtTextPrinter::PrintText(const std::string& text) {
    QPrinter printer(QPrinter::HighResolution);
    if (m_pdfFile.isEmpty()) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) {
            throw IoError("No default printer is set up");
        }
        printer.setPrinterName(defaultPrinter.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
    }
    printer.setDocName(QStringLiteral("Results"));
    const QString printerName = m_pdfFile.isEmpty() ? printer.printerName() : m_pdfFile;

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw IoError("The printer " + printerName.toStdString() + " did not accept the job");
    }
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(PrintPointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);

    const QFontMetricsF metrics(font, &printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution()).toRectF();
    const double pageHeight = page.height();
    const int columns =
        static_cast<int>(page.width() / metrics.horizontalAdvance(QLatin1Char('M')));

    QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();  // the break that ends the last line starts no new one
    }
    double y = 0;
    for (const QString& line : lines) {
        for (const QString& piece : WrapToColumns(line, columns)) {
            if (y + metrics.lineSpacing() > pageHeight) {
                if (!printer.newPage()) {
                    painter.end();
                    throw IoError("The printer " + printerName.toStdString() +
                                  " did not accept the job");
                }
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        throw IoError("The printer " + printerName.toStdString() + " could not print the job");
    }
}
