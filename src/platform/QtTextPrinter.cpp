#include "platform/QtTextPrinter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/CupsQueue.h"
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

const QString JobTitle = QStringLiteral("Results");

// Lays the text's lines out on the printer's pages in the fixed-pitch font.
void DrawTextPages(const std::string& text, QPrinter& printer, const std::string& printerName) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw IoError("The printer " + printerName + " did not accept the job");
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
                    throw IoError("The printer " + printerName + " did not accept the job");
                }
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        throw IoError("The printer " + printerName + " could not print the job");
    }
}

}  // namespace

void QtTextPrinter::PrintText(const std::string& text) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(JobTitle);
    if (!m_pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFile);
        DrawTextPages(text, printer, m_pdfFile.toStdString());
        return;
    }
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        throw IoError("No default printer is set up");
    }
    const std::string printerName = defaultPrinter.printerName().toStdString();
    // The pages are drawn as the printer lays them out, into a file of our own, which is
    // then queued where the scheduler's answer can be read.
    printer.setPrinterName(defaultPrinter.printerName());
    const QPageLayout layout = printer.pageLayout();
    const QTemporaryDir folder;
    if (!folder.isValid()) {
        throw IoError("The printer " + printerName +
                      " did not accept the job: no temporary folder for it");
    }
    const QString file = folder.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(layout);
    DrawTextPages(text, printer, printerName);
    SubmitPrintFile(printerName, file.toStdString(), JobTitle.toStdString());
}
