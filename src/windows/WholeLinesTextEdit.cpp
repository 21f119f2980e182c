#include "windows/WholeLinesTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

WholeLinesTextEdit::WholeLinesTextEdit(int margin, QWidget* parent)
    : QPlainTextEdit(parent), m_margin(margin) {
    // The blank strip under the text is the box's own, in the colour behind its text.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // The text wraps at the box's width; a sideways scroll bar would only take a line away.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    keepWholeLines();
}

void WholeLinesTextEdit::setColumns(int wrapColumns, int tabColumns) {
    m_wrapColumns = wrapColumns;
    m_tabColumns = tabColumns;
    keepWholeLines();
}

void WholeLinesTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    keepWholeLines();
}

void WholeLinesTextEdit::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        keepWholeLines();
    }
}

void WholeLinesTextEdit::keepWholeLines() {
    // The margin lies outside the scrolled area, so a box scrolled down by some lines
    // shows whole lines as well as one at the top of its text.
    document()->setDocumentMargin(0);
    // The box stacks its lines at whole pixels: the height of a laid-out line, rounded up.
    const QTextBlock block = document()->firstBlock();
    document()->documentLayout()->blockBoundingRect(block);
    const int lineSpacing = block.layout() != nullptr && block.layout()->lineCount() > 0
                                ? qCeil(block.layout()->lineAt(0).height())
                                : qCeil(QFontMetricsF(font()).height());
    const int height = contentsRect().height();  // inside the frame
    const int wholeLines = std::max(1, (height - m_margin) / lineSpacing);
    const int below = std::max(0, height - m_margin - wholeLines * lineSpacing);
    // The text wraps at the viewport's width: what the columns leave of the box stays blank
    // on the right.
    const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('x'));
    int right = m_margin;
    if (m_wrapColumns > 0) {
        // The viewport's width with the usual margin on the right, less the columns' width
        // and half a column, in which a last letter's overhang fits (a "w" reaches past its
        // advance) and no further letter does.
        const int room = viewport()->width() + viewportMargins().right() - m_margin;
        right += std::max(0, room - qCeil((m_wrapColumns + 0.5) * advance));
    }
    if (m_tabColumns > 0) {
        setTabStopDistance(m_tabColumns * advance);
    }
    const int laidOutWidth = viewport()->width();
    setViewportMargins(m_margin, m_margin, right, below);
    if (viewport()->width() != laidOutWidth) {
        // The text is laid out again at the viewport's new width, which a box not yet shown
        // would only do once shown.
        QResizeEvent resized(viewport()->size(), QSize(laidOutWidth, viewport()->height()));
        QPlainTextEdit::resizeEvent(&resized);
    }
}
