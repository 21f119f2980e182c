#include "windows/NotesTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>

#include "scoring/NotesCharacters.h"
#include "windows/TextBoxDrags.h"

namespace {

// Characters as the user counts them: a character outside the Basic Multilingual Plane
// (an emoji) is one, though QString holds it as two UTF-16 units.
qsizetype codePointCount(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())) {
            ++count;
        }
    }
    return count;
}

QString asNotesTakeIt(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (isLineSeparatorInNotes(c.unicode())) {
            kept += QLatin1Char('\n');
        } else if (!isRefusedInNotes(c.unicode())) {
            kept += c;
        }
    }
    return kept;
}

// The start of the grapheme cluster that holds `position`, or `position` itself when a
// cluster starts there.
qsizetype clusterStartAtOrBefore(const QString& text, qsizetype position) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    clusters.setPosition(position);
    return clusters.isAtBoundary() ? position
                                   : std::max<qsizetype>(0, clusters.toPreviousBoundary());
}

// The position `count` characters before `position` (or the start), moved back to the
// start of a grapheme cluster so that none is cut.
qsizetype positionCodePointsBefore(const QString& text, qsizetype position, qsizetype count) {
    for (; count > 0 && position > 0; --count) {
        --position;
        if (position > 0 && text.at(position).isLowSurrogate() &&
            text.at(position - 1).isHighSurrogate()) {
            --position;
        }
    }
    return clusterStartAtOrBefore(text, position);
}

}  // namespace

QString notesInsertion(const QString& incoming, qsizetype room) {
    if (room <= 0) {
        return {};
    }
    // Enough of the text, its refused characters dropped, to decide where the last cluster
    // that fits ends: `room` characters of at most two units each, and a margin past them
    // to see whether the last one goes on.
    constexpr qsizetype ClusterLookahead = 64;
    const qsizetype wanted = 2 * room + ClusterLookahead;
    QString candidate;
    qsizetype read = 0;
    constexpr qsizetype Chunk = 1024;
    while (read < incoming.size() && candidate.size() < wanted) {
        const qsizetype length = std::min(Chunk, incoming.size() - read);
        candidate += asNotesTakeIt(QStringView(incoming).mid(read, length));
        read += length;
    }
    const bool wholeText = read >= incoming.size();

    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, candidate);
    qsizetype kept = 0;
    qsizetype count = 0;
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        // A cluster that reaches the end of a text cut short may go on past it.
        if (end == candidate.size() && !wholeText) {
            break;
        }
        const qsizetype clusterCount = codePointCount(candidate.mid(kept, end - kept));
        if (count + clusterCount > room) {
            break;
        }
        count += clusterCount;
        kept = end;
    }
    candidate.truncate(kept);
    return candidate;
}

NotesTextEdit::NotesTextEdit(int maxLength, int margin, QWidget* parent)
    : WholeLinesTextEdit(margin, parent), m_maxLength(maxLength) {
    connect(this, &QPlainTextEdit::textChanged, this, &NotesTextEdit::keepWithinLimit);
    dragSelectionAsCopy(*this, [this] { return createMimeDataFromSelection(); });
}

void NotesTextEdit::setHeights(int shortHeight, int tallHeight) {
    m_shortHeight = shortHeight;
    m_tallHeight = tallHeight;
}

void NotesTextEdit::growTo(int height) {
    resize(width(), height);
}

void NotesTextEdit::keyPressEvent(QKeyEvent* event) {
    // Shift+Return would type a line separator (U+2028): the same line break as Return.
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                        event->text(), event->isAutoRepeat(), event->count());
        WholeLinesTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
        return;
    }
    WholeLinesTextEdit::keyPressEvent(event);
}

void NotesTextEdit::keyReleaseEvent(QKeyEvent* event) {
    WholeLinesTextEdit::keyReleaseEvent(event);
    if (!hasFocus()) {
        return;  // the key (Tab) that moved the focus away was released elsewhere
    }
    if (displayedLines().size() > 1 || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        growTo(m_tallHeight);
    }
}

void NotesTextEdit::focusInEvent(QFocusEvent* event) {
    WholeLinesTextEdit::focusInEvent(event);
    if (displayedLines().size() > 1) {
        growTo(m_tallHeight);
    }
}

void NotesTextEdit::focusOutEvent(QFocusEvent* event) {
    WholeLinesTextEdit::focusOutEvent(event);
    growTo(m_shortHeight);
}

std::vector<std::string> NotesTextEdit::displayedLines() const {
    std::vector<std::string> lines;
    QTextDocument* document = this->document();
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block);  // lays the block out at the field's width
        const QString text = block.text();
        const QTextLayout* textLayout = block.layout();
        if (textLayout == nullptr || textLayout->lineCount() == 0) {
            lines.push_back(text.toStdString());
            continue;
        }
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            lines.push_back(text.mid(line.textStart(), line.textLength()).toStdString());
        }
    }
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

void NotesTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText() || isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    const qsizetype replaced = codePointCount(cursor.selectedText());
    const qsizetype room = m_maxLength - (codePointCount(toPlainText()) - replaced);
    const QString kept = notesInsertion(source->text(), room);
    if (kept.isEmpty() && replaced == 0) {
        return;
    }
    cursor.insertFragment(QTextDocumentFragment::fromPlainText(kept));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void NotesTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    takeDropAsItsAction(*event, *this,
                        [this](QDragEnterEvent* e) { WholeLinesTextEdit::dragEnterEvent(e); });
}

void NotesTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    takeDropAsItsAction(*event, *this,
                        [this](QDragMoveEvent* e) { WholeLinesTextEdit::dragMoveEvent(e); });
}

void NotesTextEdit::dropEvent(QDropEvent* event) {
    takeDropAsItsAction(*event, *this, [this](QDropEvent* e) { WholeLinesTextEdit::dropEvent(e); });
}

void NotesTextEdit::keepWithinLimit() {
    if (m_adjusting) {
        return;
    }
    m_adjusting = true;
    dropRefused();
    breakAtSeparators();
    trimExcess();
    m_adjusting = false;
}

void NotesTextEdit::dropRefused() {
    const QString text = toPlainText();
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (isRefusedInNotes(text.at(i).unicode())) {
            QTextCursor refused(document());
            refused.setPosition(static_cast<int>(i));
            refused.setPosition(static_cast<int>(i + 1), QTextCursor::KeepAnchor);
            refused.removeSelectedText();
        }
    }
}

void NotesTextEdit::breakAtSeparators() {
    // The raw text: the plain text shows a line separator as a line feed.
    const QString text = document()->toRawText();
    for (qsizetype i = text.indexOf(QChar::LineSeparator); i >= 0;
         i = text.indexOf(QChar::LineSeparator, i + 1)) {
        QTextCursor separator(document());
        separator.setPosition(static_cast<int>(i));
        separator.setPosition(static_cast<int>(i + 1), QTextCursor::KeepAnchor);
        separator.insertBlock();
    }
}

void NotesTextEdit::trimExcess() {
    const QString text = toPlainText();
    const qsizetype excess = codePointCount(text) - m_maxLength;
    if (excess <= 0) {
        return;
    }
    // What would pass the limit is taken from the text just typed (before the cursor).
    QTextCursor cursor = textCursor();
    qsizetype end = cursor.position();
    if (codePointCount(text.left(end)) < excess) {
        end = text.size();
    }
    cursor.setPosition(static_cast<int>(end));
    cursor.setPosition(static_cast<int>(positionCodePointsBefore(text, end, excess)),
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}
