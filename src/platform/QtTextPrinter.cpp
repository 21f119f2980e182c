#include "platform/QtTextPrinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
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

const std::string JobTitle = "Results";

// Lays the text's lines out on the device's pages in the fixed-pitch font.
void DrawTextPages(const std::string& text, QPdfWriter& pages, const std::string& failure) {
    QPainter painter;
    if (!painter.begin(&pages)) {
        throw IoError(failure);
    }
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(PrintPointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);

    const QFontMetricsF metrics(font, &pages);
    const QRectF page = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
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
                if (!pages.newPage()) {
                    painter.end();
                    throw IoError(failure);
                }
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
    if (!painter.end()) {
        throw IoError(failure);
    }
}

// The pages of the named printer as its driver lays them out: paper and printable area.
QPageLayout PrinterPageLayout(const QString& printerName) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    return printer.pageLayout();
}

// Paper for documents: the default printer's where there is one, else the locale's usual.
QPageLayout DocumentPageLayout() {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        return PrinterPageLayout(defaultPrinter.printerName());
    }
    return QPrinter(QPrinter::HighResolution).pageLayout();
}

QByteArray PdfPages(const std::string& text, const std::string& title, const QPageLayout& layout,
                    const std::string& failure) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter pages(&document);
        pages.setTitle(QString::fromStdString(title));
        pages.setCreator(QCoreApplication::applicationName());
        pages.setPageLayout(layout);
        DrawTextPages(text, pages, failure);
    }
    return document.data();
}

}  // namespace

void QtTextPrinter::PrintText(const std::string& text) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        throw IoError("No default printer is set up");
    }
    const std::string printerName = defaultPrinter.printerName().toStdString();
    const std::string refused = "The printer " + printerName + " did not accept the job";
    // The pages go into a file of our own, queued where the scheduler's answer can be read.
    const QTemporaryDir folder;
    QFile job(folder.filePath(QStringLiteral("job.pdf")));
    const QByteArray pages =
        PdfPages(text, JobTitle, PrinterPageLayout(defaultPrinter.printerName()), refused);
    if (!folder.isValid() || !job.open(QIODevice::WriteOnly) || job.write(pages) != pages.size() ||
        !job.flush()) {
        throw IoError(refused + ": no room for it in the temporary folder");
    }
    job.close();
    SubmitPrintFile(printerName, job.fileName().toStdString(), JobTitle);
}

std::string TextAsPdf(const std::string& text, const std::string& title) {
    const QByteArray pages =
        PdfPages(text, title, DocumentPageLayout(), "Cannot make the PDF pages");
    return pages.toStdString();
}
