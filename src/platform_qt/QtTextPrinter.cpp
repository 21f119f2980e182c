#include "platform_qt/QtTextPrinter.h"

#include <langinfo.h>
#include <locale.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/IoError.h"
#include "platform/Prompts.h"
#include "platform_qt/CellFaces.h"
#include "platform_qt/CupsQueue.h"
#include "platform_qt/Fonts.h"
#include "platform_qt/OffThread.h"
#include "platform_qt/TextCells.h"

namespace {

constexpr int PrintPointSize = 8;  // the results box's fixed-pitch font, printed small
constexpr int FooterLines = 2;     // the program's title; the date and the page number

// Where the rest of a line wider than the page continues: under the text after a caption
// that opens the line (" User's Notes: ", "  Verbal Comprehension Index   :    "), else
// at the line's own indent; at the left edge when that leaves less than half a line.
qsizetype continuationIndent(const QString& line, qsizetype columns) {
    constexpr qsizetype CaptionIndentAtMost = 2;  // a caption line starts at most this far in
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == QLatin1Char(' ')) {
        ++indent;
    }
    if (indent <= CaptionIndentAtMost) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "), indent);
        if (colon > 0) {
            qsizetype text = colon + 1;
            while (text < line.size() && line[text] == QLatin1Char(' ')) {
                ++text;
            }
            indent = text;
        }
    }
    return indent <= columns / 2 ? indent : 0;
}

// A line wider than the page continues on the next printed lines, under its own column,
// counted in cells: a wide character that would straddle the edge begins the next line.
QStringList wrapToColumns(const QString& line, int columns) {
    if (columns <= 0 || lineCells(line) <= columns) {
        return {line};
    }
    const qsizetype indent = continuationIndent(line, columns);
    const QString continuation(indent, QLatin1Char(' '));
    QStringList pieces;
    qsizetype start = 0;  // in UTF-16 units
    int column = 0;       // the printed line's, where a tab reaches its own stop
    for (const CellCluster& cluster : cellClusters(line)) {
        const QStringView character = QStringView(line).mid(cluster.start, cluster.length);
        const int lineStart = pieces.isEmpty() ? 0 : static_cast<int>(indent);
        if (column > lineStart && column + cellsAtColumn(character, column) > columns) {
            pieces.append((pieces.isEmpty() ? QString() : continuation) +
                          line.mid(start, cluster.start - start));
            start = cluster.start;
            column = static_cast<int>(indent);
        }
        column += cellsAtColumn(character, column);
    }
    pieces.append((pieces.isEmpty() ? QString() : continuation) + line.mid(start));
    return pieces;
}

// The printed lines in reports: a report begins at a line that is the program's title,
// with the blank lines just before it; what comes before the first title is one block.
QList<QStringList> reportBlocks(const QString& text, const QString& reportTitle, int columns) {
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
        blocks.last().append(wrapToColumns(line, columns));
    }
    return blocks;
}

const std::string JobTitle = "Results";

// Draws each page's lines and its footer in the bottom margin, below the text.
void drawPages(const QList<QStringList>& pageLines, const QString& footerTitle, QPdfWriter& pages,
               const std::function<void(int, int)>& progress, const std::string& failure) {
    QPainter painter;
    if (!painter.begin(&pages)) {
        throw IoError(failure);
    }
    painter.setFont(printFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(printFont(), &pages);
    CellFaces faces(printFont(), &pages);
    const QRectF text = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
    const QString printed = QStringLiteral("Printed ") + QDate::currentDate().toString(Qt::ISODate);
    // The footer's two lines end where the printable area does, inside the margins that no
    // printer's unprintable edge reaches; the text stops a line above them.
    const double footerTop = text.height() - FooterLines * metrics.lineSpacing();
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
            drawLineInCells(painter, faces, QPointF(0, y + metrics.ascent()), line);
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

QByteArray pdfPages(const std::string& text, const std::string& title, const QPageLayout& layout,
                    const std::function<void(int, int)>& progress, const std::string& failure) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter pages(&document);
        pages.setTitle(QString::fromStdString(title));
        pages.setCreator(QCoreApplication::applicationName());
        pages.setPageLayout(layout);
        const QFontMetricsF metrics(printFont(), &pages);
        const QRectF area = pages.pageLayout().paintRectPixels(pages.resolution()).toRectF();
        const int columns =
            static_cast<int>(area.width() / metrics.horizontalAdvance(QLatin1Char('M')));
        const int linesPerPage =
            std::max(1, static_cast<int>(area.height() / metrics.lineSpacing()) - FooterLines - 1);
        const QString programTitle = QString::fromStdString(title);
        drawPages(paginateText(QString::fromStdString(text), programTitle, columns, linesPerPage),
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

QFont printFont() {
    QFont font = fixedPitchFont();  // the results box's, so that pages show what it shows
    font.setPointSize(PrintPointSize);
    return font;
}

QList<QStringList> paginateText(const QString& text, const QString& reportTitle, int columns,
                                int linesPerPage) {
    QList<QStringList> pages{{}};
    for (const QStringList& block : reportBlocks(text, reportTitle, columns)) {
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

std::string lateServiceMessage(const std::string& consequence) {
    return "The print service did not answer within " + std::to_string(PrintServiceBound.count()) +
           " seconds: " + consequence;
}

// The one promise the program can keep whatever becomes of a job's answer: it may never come,
// the library giving up on it, and the job may print all the same.
const std::string NoCopyUnasked = "the next Print asks before it sends another copy";

std::string lateSubmissionMessage(const std::string& printerName) {
    return lateServiceMessage("the job for the printer " + printerName +
                              " may still be queued and print; " + NoCopyUnasked);
}

std::string unansweredSubmissionMessage(const std::string& printerName) {
    return unansweredJobMessage(printerName) + ": it may still be queued and print; " +
           NoCopyUnasked;
}

std::string anotherCopyQuestion(const std::string& printerName) {
    return "The print service gave no answer to the earlier job for the printer " + printerName +
           ", which may still print.\rSend another copy?";
}

std::string earlierJobUnansweredMessage(const std::string& printerName) {
    return lateServiceMessage("the earlier job for the printer " + printerName +
                              " may still print; nothing more was sent");
}

std::string earlierJobQueuedMessage(const std::string& printerName) {
    return "The earlier job for the printer " + printerName +
           " was queued after all: it was not sent again";
}

namespace {

// The paper LC_PAPER names, the setting for it (unless LC_ALL overrides every category):
// from the C library's own data for that locale, else from the country in its name.
std::optional<QPageSize::PageSizeId> paperOfLcPaper() {
    if (!qEnvironmentVariableIsEmpty("LC_ALL")) {
        return std::nullopt;  // Qt's locale reads it for the measurement system too
    }
    const QByteArray name = qgetenv("LC_PAPER");
    if (name.isEmpty() || name == "C" || name == "POSIX" || name.startsWith("C.")) {
        return std::nullopt;
    }
    if (locale_t paperLocale = newlocale(LC_PAPER_MASK, name.constData(), locale_t{})) {
        // glibc hands the height (mm) over in the bits of the pointer.
        const auto heightMm = static_cast<unsigned>(
            reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, paperLocale)));
        freelocale(paperLocale);
        constexpr unsigned LetterHeightMm = 279;
        return heightMm == LetterHeightMm ? QPageSize::Letter : QPageSize::A4;
    }
    const QLocale named(QString::fromLocal8Bit(name.left(name.indexOf('.'))));
    return named.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                  : QPageSize::A4;
}

}  // namespace

QPageLayout documentPageLayout(const std::optional<PaperSize>& paper) {
    // 15 mm on every side: inside what any printer can print, and room for a punch.
    constexpr double MarginMm = 15;
    const QMarginsF margins(MarginMm, MarginMm, MarginMm, MarginMm);
    QPageSize size;
    if (paper) {
        size = QPageSize(QSizeF(paper->widthMm, paper->heightMm), QPageSize::Millimeter,
                         QString::fromStdString(paper->name), QPageSize::FuzzyMatch);
    } else if (const std::optional<QPageSize::PageSizeId> lcPaper = paperOfLcPaper()) {
        size = QPageSize(*lcPaper);
    } else {
        size =
            QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                 : QPageSize::A4);
    }
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

QtTextPrinter::Verdict QtTextPrinter::afterEarlierJob(
    const std::string& text, std::chrono::steady_clock::time_point& deadline, Prompts& prompts) {
    if (!m_pending) {
        return {};
    }
    if (!answeredBy(m_pending->answer, deadline)) {
        throw IoError(earlierJobUnansweredMessage(m_pending->printerName));
    }
    const PendingJob earlier = *m_pending;
    try {
        earlier.answer.get();
    } catch (const UnansweredJobError&) {
        // No answer will come now, and the job may still print: a copy goes only when the
        // user asks for one, and the next print of it asks again when not.
        if (earlier.text != text) {
            return {};
        }
        const auto asked = std::chrono::steady_clock::now();
        if (!prompts.confirm(anotherCopyQuestion(earlier.printerName))) {
            return {.send = false, .notice = std::nullopt};
        }
        deadline += std::chrono::steady_clock::now() - asked;  // the user's time, not the service's
        m_pending.reset();
        return {};
    } catch (const std::exception&) {
        m_pending.reset();
        return {};  // it made no job: nothing printed that this could copy
    }
    m_pending.reset();
    if (earlier.text != text) {
        return {};
    }
    return {.send = false, .notice = earlierJobQueuedMessage(earlier.printerName)};
}

std::optional<std::string> QtTextPrinter::printText(const std::string& text,
                                                    const std::string& title, Prompts& prompts) {
    using Clock = std::chrono::steady_clock;
    // One bound for all this print's waiting on the service; the layout is ours, not its,
    // and the time a question is up is the user's.
    Clock::time_point deadline = Clock::now() + PrintServiceBound;
    const Verdict earlier = afterEarlierJob(text, deadline, prompts);
    if (!earlier.send) {
        return earlier.notice;
    }
    const DefaultPrinter printer = runOffThreadUntil<DefaultPrinter>(
        findDefaultPrinter, deadline, lateServiceMessage("nothing was printed"));
    if (printer.paper) {
        m_lastPaper = printer.paper;
    }
    const Clock::time_point layoutStart = Clock::now();
    const QByteArray pages = [&] {
        PageProgress progress;  // for the layout alone, not while the job is submitted
        return pdfPages(text, title, documentPageLayout(printer.paper), std::ref(progress),
                        refusedJobMessage(printer.name, "no pages made"));
    }();
    deadline += Clock::now() - layoutStart;
    // The pages go from memory: no file holds them for a late submission or after the end.
    const std::shared_future<int> job =
        startOffThread<int>([printer, document = pages.toStdString(), wait = m_jobAnswerWait] {
            return submitPrintJob(printer, document, JobTitle, wait);
        });
    if (!answeredBy(job, deadline)) {
        m_pending = PendingJob{job, text, printer.name};
        throw IoError(lateSubmissionMessage(printer.name));
    }
    try {
        job.get();  // throws the refusal
    } catch (const UnansweredJobError&) {
        m_pending = PendingJob{job, text, printer.name};
        throw IoError(unansweredSubmissionMessage(printer.name));
    }
    // Asked again now: a printer stopped after the first question holds this job too. When
    // that answer is late, the state found first tells.
    QueueState state = printer.state;
    const std::shared_future<QueueState> now =
        startOffThread<QueueState>([name = printer.name] { return printerStateNow(name); });
    if (answeredBy(now, deadline)) {
        try {
            state = now.get();
        } catch (const IoError&) {
        }
    }
    if (state == QueueState::Paused) {
        return pausedPrinterMessage(printer.name);
    }
    return std::nullopt;
}

std::string QtTextPrinter::pdfDocument(const std::string& text, const std::string& title) {
    PageProgress progress;
    return textAsPdf(text, title, documentPageLayout(m_lastPaper), std::ref(progress));
}

std::string textAsPdf(const std::string& text, const std::string& title, const QPageLayout& layout,
                      const std::function<void(int, int)>& progress) {
    return pdfPages(text, title, layout, progress, "Cannot make the PDF pages").toStdString();
}
