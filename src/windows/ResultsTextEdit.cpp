#include "windows/ResultsTextEdit.h"

#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "platform_qt/TextCells.h"
#include "windows/CellHighlighter.h"
#include "windows/TextBoxDrags.h"

namespace {

// A block that goes on with the line of the block before it, with no line break between.
constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

// The longest block a pasted line makes, in UTF-16 units: laying out a block of one
// unbroken word costs about the square of its length (a key in a 64 KB word took 1.2 s),
// and at this length a few tenths of a millisecond.
constexpr qsizetype PieceLength = 1024;

bool continues(const QTextBlock& block) {
    return block.blockFormat().boolProperty(ContinuesLine);
}

// The line separator (U+2028) too: the saved and copied text would carry it raw.
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
           c == QChar::LineSeparator;
}

// Where the piece of `line` that starts at `start` ends: after the last blank in its second
// half, so that wrapped words stay whole, or else at the start of a user-perceived
// character (a letter with its accents, a surrogate pair), never inside one.
qsizetype pieceEnd(QStringView line, qsizetype start) {
    const qsizetype limit = start + PieceLength;
    for (qsizetype i = limit; i > start + PieceLength / 2; --i) {
        if (line.at(i - 1).isSpace()) {
            return i;
        }
    }
    constexpr qsizetype Reach = 64;  // a cluster longer than this may be cut
    const qsizetype windowStart = limit - Reach;
    const QString window = line.mid(windowStart, 2 * Reach).toString();
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, window);
    clusters.setPosition(Reach);
    if (clusters.isAtBoundary()) {
        return limit;
    }
    const qsizetype previous = clusters.toPreviousBoundary();
    if (previous > 0) {
        return windowStart + previous;
    }
    return line.at(limit).isLowSurrogate() ? limit - 1 : limit;
}

void insertLine(QTextCursor& cursor, QStringView line) {
    QTextBlockFormat continuing;
    continuing.setProperty(ContinuesLine, true);
    qsizetype start = 0;
    while (line.size() - start > PieceLength) {
        const qsizetype end = pieceEnd(line, start);
        cursor.insertText(line.mid(start, end - start).toString());
        cursor.insertBlock(continuing);
        start = end;
    }
    cursor.insertText(line.mid(start).toString());
}

// The lines of `text`, between its line breaks (a carriage return and line feed together
// being one).
QList<QStringView> linesOf(QStringView text) {
    QList<QStringView> lines;
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text.at(end))) {
            ++end;
        }
        lines.append(text.mid(start, end - start));
        if (end == text.size()) {
            return lines;
        }
        const bool crLf = text.at(end) == QLatin1Char('\r') && end + 1 < text.size() &&
                          text.at(end + 1) == QLatin1Char('\n');
        start = end + (crLf ? 2 : 1);
    }
}

}  // namespace

ResultsTextEdit::ResultsTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_cells(new CellHighlighter(*this)) {
    dragSelectionAsCopy(*this, [this] { return createMimeDataFromSelection(); });
}

void ResultsTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A tab stop a whole number of cells along, as on the printed page.
        setTabStopDistance(TabStopCells *
                           QFontMetricsF(font()).horizontalAdvance(QLatin1Char('M')));
        m_cells->fontChanged();
    }
}

void ResultsTextEdit::insertText(QTextCursor& cursor, QStringView text, LineBlocks blocks) {
    const QList<QStringView> lines = linesOf(text);
    cursor.beginEditBlock();
    insertLine(cursor, lines.front());
    // Short lines gathered into one block, with line separators between them.
    QString gathered;
    int gatheredLines = 0;
    const auto insertGathered = [&] {
        if (gatheredLines > 0) {
            cursor.insertBlock(QTextBlockFormat());
            cursor.insertText(gathered);
            gathered.clear();
            gatheredLines = 0;
        }
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        // The last line is a block of its own, so that the box's last block is its last line.
        if (blocks == LineBlocks::Gathered && i + 1 < lines.size() && line.size() <= PieceLength) {
            if (gatheredLines > 0 && gathered.size() + 1 + line.size() > PieceLength) {
                insertGathered();
            }
            if (gatheredLines > 0) {
                gathered += QChar::LineSeparator;
            }
            gathered += line;
            ++gatheredLines;
            continue;
        }
        insertGathered();
        // A new line: its block goes on with no line before it.
        cursor.insertBlock(QTextBlockFormat());
        insertLine(cursor, line);
    }
    cursor.endEditBlock();
}

QString ResultsTextEdit::textBetween(int start, int end) const {
    QString text;
    for (QTextBlock block = document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        if (block.position() > start && !continues(block)) {
            text += QLatin1Char('\n');
        }
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        QString part = block.text().mid(from, to - from);
        text += part.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    return text;
}

QString ResultsTextEdit::text() const {
    return textBetween(0, document()->characterCount() - 1);
}

bool ResultsTextEdit::lastLineIsEmpty() const {
    const QString last = document()->lastBlock().text();
    return last.sliced(last.lastIndexOf(QChar::LineSeparator) + 1).isEmpty();
}

QString ResultsTextEdit::selectedText() const {
    const QTextCursor cursor = textCursor();
    return textBetween(cursor.selectionStart(), cursor.selectionEnd());
}

QMimeData* ResultsTextEdit::createMimeDataFromSelection() const {
    const QString text = selectedText();
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(preformattedHtml(text, font()));
    return data;
}

bool ResultsTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText() && !isReadOnly();
}

void ResultsTextEdit::insertFromMimeData(const QMimeData* source) {
    // An empty clipboard or selection gives data with no format at all, which the toolkit's
    // own paste reads past the end of (a crash); what holds no text is not inserted.
    if (!canInsertFromMimeData(source)) {
        return;
    }
    QTextCursor cursor = textCursor();
    insertText(cursor, source->text(), LineBlocks::Gathered);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ResultsTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // Shift+Return would type a line separator (U+2028), which the saved and copied text
    // would carry raw: it is the line break that Return types.
    const bool lineBreak = event->matches(QKeySequence::InsertParagraphSeparator) ||
                           event->matches(QKeySequence::InsertLineSeparator);
    QTextCursor cursor = textCursor();
    if ((!plain && !lineBreak) || isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    cursor.beginEditBlock();
    if (lineBreak) {
        // A line of its own, also inside the continuing piece of a long line.
        cursor.insertBlock(QTextBlockFormat());
    } else if (event->key() == Qt::Key_Backspace && !cursor.hasSelection() &&
               cursor.atBlockStart() && continues(cursor.block())) {
        // Between two pieces of a line: the character before, not only the piece's break.
        cursor.deletePreviousChar();
        cursor.deletePreviousChar();
    } else if (event->key() == Qt::Key_Delete && !cursor.hasSelection() && cursor.atBlockEnd() &&
               continues(cursor.block().next())) {
        cursor.deleteChar();
        cursor.deleteChar();
    } else {
        cursor.endEditBlock();
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
}

void ResultsTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    takeDropAsItsAction(*event, *this,
                        [this](QDragEnterEvent* e) { QPlainTextEdit::dragEnterEvent(e); });
}

void ResultsTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    takeDropAsItsAction(*event, *this,
                        [this](QDragMoveEvent* e) { QPlainTextEdit::dragMoveEvent(e); });
}

void ResultsTextEdit::dropEvent(QDropEvent* event) {
    takeDropAsItsAction(*event, *this, [this](QDropEvent* e) { QPlainTextEdit::dropEvent(e); });
}

QString preformattedHtml(const QString& text, const QFont& font) {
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
    // Each line whole, its leading blanks too, in a span of the face: a word processor that
    // gives the block's lines the paragraph's own face keeps the span's, and a line's
    // blanks then take the same width as its letters.
    const QString style = QStringLiteral("font-family: '%1', monospace; font-size: %2pt")
                              .arg(font.family().toHtmlEscaped(), QString::number(pointSize));
    const QString spanOpen = QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
    QString lines;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (!lines.isEmpty()) {
            lines += QLatin1Char('\n');
        }
        lines += spanOpen + line.toString().toHtmlEscaped() + QStringLiteral("</span>");
    }
    return QStringLiteral("<html><body><pre style=\"") + style + QStringLiteral("\">") + lines +
           QStringLiteral("</pre></body></html>");
}
