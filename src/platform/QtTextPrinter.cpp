/*
 * Turns plain text into PDF pages and either queues them on the default printer or hands them back
 * as bytes. Both ways meet in PdfPages, which renders into memory through DrawTextPages. PrintText
 * first finds the printer, since its paper decides the layout, then writes the pages to a
 * temporary file and submits that. The paper it learns is kept in m_lastPaper, which PdfDocument
 * reads later without asking the print service.
 */
#include "platform/QtTextPrinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/CupsQueue.h"
#include "platform/IoError.h"
#include "platform/OffThread.h"

namespace {

constexpr int PrintPointSize = 8;  // the results box's fixed-pitch font, printed small

// A line wider than the page continues on the next printed line.
QStringList WrapToColumns(const QString& line, int columns) {
    // The test for zero columns also protects the loop below, whose step would otherwise be zero
    // and never end. An empty line comes back as one empty piece, so blank lines keep their height
    // on the page.
    if (columns <= 0 || line.size() <= columns) {
        return {line};
    }
    QStringList pieces;
    // With 90 columns, a line of 200 characters gives pieces of 90, 90 and 20, as mid stops at the
    // line's end.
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

    // Measured on the PDF device, not the screen, so that widths and heights are in the same
    // pixels as the page rectangle.
    const QFontMetricsF metrics(font, &pages);
    const QRectF page = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
    const double pageHeight = page.height();
    // The cast rounds down: room for 90.7 characters gives 90 columns, so the last one stays
    // inside the margin.
    const int columns =
        static_cast<int>(page.width() / metrics.horizontalAdvance(QLatin1Char('M')));

    QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();  // the break that ends the last line starts no new one
    }
    double y = 0;
    for (const QString& line : lines) {
        for (const QString& piece : WrapToColumns(line, columns)) {
            // Tested before drawing, so a page is added only when a line needs it and none is left
            // blank at the end. At height 100 and spacing 12, eight lines reach 96 and the ninth
            // opens a new page.
            if (y + metrics.lineSpacing() > pageHeight) {
                if (!pages.newPage()) {
                    painter.end();
                    throw IoError(failure);
                }
                y = 0;
            }
            // drawText places the baseline, so the ascent is added to keep the line's top at y.
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += metrics.lineSpacing();
        }
    }
    if (!painter.end()) {
        throw IoError(failure);
    }
}

QByteArray PdfPages(const std::string& text, const std::string& title, const QPageLayout& layout,
                    const std::string& failure) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter pages(&document);
        pages.setTitle(QString::fromStdString(title));
        pages.setCreator(QCoreApplication::applicationName());
        // Must be set before painting begins: the first page takes its size from it, and
        // DrawTextPages reads it back to measure.
        pages.setPageLayout(layout);
        DrawTextPages(text, pages, failure);
    }
    return document.data();
}

}  // namespace

std::string LateServiceMessage(const std::string& consequence) {
    return "The print service did not answer within " + std::to_string(PrintServiceBound.count()) +
           " seconds: " + consequence;
}

QPageLayout DocumentPageLayout(const std::optional<PaperSize>& paper) {
    // 15 mm on every side: inside what any printer can print, and room for a punch.
    constexpr double MarginMm = 15;
    const QMarginsF margins(MarginMm, MarginMm, MarginMm, MarginMm);
    QPageSize size;
    if (paper) {
        size = QPageSize(QSizeF(paper->WidthMm, paper->HeightMm), QPageSize::Millimeter,
                         QString::fromStdString(paper->Name), QPageSize::FuzzyMatch);
    } else {
        size =
            QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                 : QPageSize::A4);
    }
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

std::optional<std::string> QtTextPrinter::PrintText(const std::string& text) {
    const DefaultPrinter printer = RunOffThreadWithin<DefaultPrinter>(
        FindDefaultPrinter, PrintServiceBound, LateServiceMessage("nothing was printed"));
    // An answer without a paper leaves the earlier one in place for PdfDocument.
    if (printer.Paper) {
        m_lastPaper = printer.Paper;
    }
    const std::string refused = RefusedJobMessage(printer.Name, "");
    // The pages go into a file of our own, queued where the scheduler's answer can be read.
    // The folder stays while a late submission may still read it.
    auto folder = std::make_shared<QTemporaryDir>();
    const std::string job = folder->filePath(QStringLiteral("job.pdf")).toStdString();
    const QByteArray pages =
        PdfPages(text, JobTitle, DocumentPageLayout(printer.Paper), refused + "no pages made");
    QFile file(QString::fromStdString(job));
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(pages) != pages.size() || !file.flush()) {
        throw IoError(refused + "no room for it in the temporary folder");
    }
    file.close();
    // The work holds its own copies of the name and path, because it may outlast this call.
    const QueueState state = RunOffThreadWithin<QueueState>(
        [name = printer.Name, job, folder] { return SubmitPrintFile(name, job, JobTitle); },
        PrintServiceBound,
        LateServiceMessage("the job for the printer " + printer.Name + " may not be queued"));
    if (state == QueueState::Paused) {
        return PausedPrinterMessage(printer.Name);
    }
    return std::nullopt;
}

std::string QtTextPrinter::PdfDocument(const std::string& text, const std::string& title) {
    return TextAsPdf(text, title, DocumentPageLayout(m_lastPaper));
}

std::string TextAsPdf(const std::string& text, const std::string& title,
                      const QPageLayout& layout) {
    return PdfPages(text, title, layout, "Cannot make the PDF pages").toStdString();
}
