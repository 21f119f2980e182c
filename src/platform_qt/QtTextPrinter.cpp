#include "platform_qt/QtTextPrinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>

#include "platform/IoError.h"
#include "platform_qt/CupsQueue.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/OffThread.h"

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

// The printed lines in reports: a report begins at a line that is the program's title,
// with the blank lines just before it; what comes before the first title is one block.
QList<QStringList> ReportBlocks(const QString& text, const QString& reportTitle, int columns) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty()) {
        lines.removeLast();  // the break that ends the last line starts no new one
    }
    QList<QStringList> blocks{{}};
    for (const QString& line : lines) {
        if (line == reportTitle && !blocks.constLast().isEmpty()) {
            QStringList& previous = blocks.last();
            QStringList opening;
            while (!previous.isEmpty() && previous.constLast().trimmed().isEmpty()) {
                opening.prepend(previous.takeLast());
            }
            if (previous.isEmpty()) {
                previous = opening;  // nothing but blanks before it: one block
            } else {
                blocks.append(opening);
            }
        }
        blocks.last().append(WrapToColumns(line, columns));
    }
    return blocks;
}

const std::string JobTitle = "Results";

// Draws each page's lines and its footer in the bottom margin, below the text.
void DrawPages(const QList<QStringList>& pageLines, const QString& footerTitle, QPdfWriter& pages,
               const std::function<void(int, int)>& progress, const std::string& failure) {
    QPainter painter;
    if (!painter.begin(&pages)) {
        throw IoError(failure);
    }
    painter.setFont(PrintFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(PrintFont(), &pages);
    const QRectF text = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
    const QString printed = QStringLiteral("Printed ") + QDate::currentDate().toString(Qt::ISODate);
    // The footer sits in the bottom margin, a line's height below the text.
    const double footerTop = text.height() + metrics.lineSpacing();
    const int pageCount = static_cast<int>(pageLines.size());
    for (int page = 0; page < pageCount; ++page) {
        if (progress) {
            progress(page, pageCount);
        }
        if (page > 0 && !pages.newPage()) {
            painter.end();
            throw IoError(failure);
        }
        double y = 0;
        for (const QString& line : pageLines[page]) {
            painter.drawText(QPointF(0, y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
        painter.drawText(QPointF(0, footerTop + metrics.ascent()), footerTitle);
        const QRectF secondLine(0, footerTop + metrics.lineSpacing(), text.width(),
                                metrics.lineSpacing());
        painter.drawText(secondLine, Qt::AlignLeft, printed);
        painter.drawText(secondLine, Qt::AlignRight,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pageCount));
    }
    if (!painter.end()) {
        throw IoError(failure);
    }
}

QByteArray PdfPages(const std::string& text, const std::string& title, const QPageLayout& layout,
                    const std::function<void(int, int)>& progress, const std::string& failure) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter pages(&document);
        pages.setTitle(QString::fromStdString(title));
        pages.setCreator(QCoreApplication::applicationName());
        pages.setPageLayout(layout);
        const QFontMetricsF metrics(PrintFont(), &pages);
        const QRectF area = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
        const int columns =
            static_cast<int>(area.width() / metrics.horizontalAdvance(QLatin1Char('M')));
        const int linesPerPage =
            std::max(1, static_cast<int>(area.height() / metrics.lineSpacing()));
        const QString programTitle = QString::fromStdString(title);
        DrawPages(PaginateText(QString::fromStdString(text), programTitle, columns, linesPerPage),
                  programTitle, pages, progress, failure);
    }
    return document.data();
}

// Shows how far a long layout has come, once it has taken half a second; the windows paint
// meanwhile.
class PageProgress {
public:
    PageProgress() {
        constexpr int ShowAfterMilliseconds = 500;
        m_dialog.setWindowTitle(QCoreApplication::applicationName());
        m_dialog.setLabelText(QStringLiteral("Laying out the pages..."));
        m_dialog.setCancelButton(nullptr);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(ShowAfterMilliseconds);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    void operator()(int page, int pages) {
        m_dialog.setMaximum(pages);
        m_dialog.setValue(page);
    }

private:
    QProgressDialog m_dialog;
};

}  // namespace

QFont PrintFont() {
    QFont font = FixedPitchFont();  // the results box's, so that pages show what it shows
    font.setPointSize(PrintPointSize);
    return font;
}

QList<QStringList> PaginateText(const QString& text, const QString& reportTitle, int columns,
                                int linesPerPage) {
    QList<QStringList> pages{{}};
    for (const QStringList& block : ReportBlocks(text, reportTitle, columns)) {
        const qsizetype room = linesPerPage - pages.constLast().size();
        if (!pages.constLast().isEmpty() && block.size() > room && block.size() <= linesPerPage) {
            pages.append(QStringList{});
        }
        for (const QString& line : block) {
            if (pages.constLast().size() >= linesPerPage) {
                pages.append(QStringList{});
            }
            pages.last().append(line);
        }
    }
    return pages;
}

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

std::optional<std::string> QtTextPrinter::PrintText(const std::string& text,
                                                    const std::string& title) {
    const DefaultPrinter printer = RunOffThreadWithin<DefaultPrinter>(
        FindDefaultPrinter, PrintServiceBound, LateServiceMessage("nothing was printed"));
    if (printer.Paper) {
        m_lastPaper = printer.Paper;
    }
    const std::string refused = RefusedJobMessage(printer.Name, "");
    // The pages go into a file of our own, queued where the scheduler's answer can be read.
    // The folder stays while a late submission may still read it.
    auto folder = std::make_shared<QTemporaryDir>();
    const std::string job = folder->filePath(QStringLiteral("job.pdf")).toStdString();
    const QByteArray pages = [&] {
        PageProgress progress;  // for the layout alone, not while the job is submitted
        return PdfPages(text, title, DocumentPageLayout(printer.Paper), std::ref(progress),
                        refused + "no pages made");
    }();
    QFile file(QString::fromStdString(job));
    if (!folder->isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(pages) != pages.size() || !file.flush()) {
        throw IoError(refused + "no room for it in the temporary folder");
    }
    file.close();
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
    PageProgress progress;
    return TextAsPdf(text, title, DocumentPageLayout(m_lastPaper), std::ref(progress));
}

std::string TextAsPdf(const std::string& text, const std::string& title, const QPageLayout& layout,
                      const std::function<void(int, int)>& progress) {
    return PdfPages(text, title, layout, progress, "Cannot make the PDF pages").toStdString();
}
