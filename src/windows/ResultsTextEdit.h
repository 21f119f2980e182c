#pragma once
// The results box: the reports as editable fixed-pitch text. What is copied from it goes
// to the clipboard twice, as plain text and as the same lines in a fixed-pitch HTML block,
// so that a word processor, which pastes HTML in preference, keeps the columns aligned.
//
// A line of any length may be pasted or dropped in, but a text block is laid out whole at
// every key pressed in it, and an unbroken line of a megabyte took seconds a key. So a line
// longer than a piece is held as blocks of at most a piece each, every block after the
// first marked as continuing the line before it. And every block costs the document its
// own bookkeeping: a megabyte pasted as 130,000 short lines held the box for a second. So
// the short lines of a paste or drop are gathered, up to a piece at a time, into one block
// with line separators (U+2028) between them, which the box lays out as lines of their
// own. The box's text (text(), selectedText(), what is copied) joins the pieces again and
// gives each line separator as a line feed, so what is saved or printed is what was put in.

#include <QPlainTextEdit>

class CellHighlighter;

class ResultsTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ResultsTextEdit(QWidget* parent);

    // The whole text, and the selected text, with line feeds between the lines.
    QString text() const;
    QString selectedText() const;
    // Whether the box's last line is empty (so is an empty box's).
    bool lastLineIsEmpty() const;

    // How the lines of an insert are held: each in a block of its own, as a report is
    // appended, or the short ones of a paste or drop gathered.
    enum class LineBlocks { OneEach, Gathered };

    // Inserts `text` at `cursor` as the box holds text: a line feed, carriage return, line or
    // paragraph separator begins a new line, and a long line is held in pieces.
    static void insertText(QTextCursor& cursor, QStringView text,
                           LineBlocks blocks = LineBlocks::OneEach);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A drag out of the box is a copy, whatever its target answers, and a drop from
    // elsewhere is copied into it (TextBoxDrags.h): only a drop of the box's own text back
    // into it moves the text, as an edit that Undo takes back.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The characters' cells and the tab stops follow the font.
    void changeEvent(QEvent* event) override;

private:
    QString textBetween(int start, int end) const;

    CellHighlighter* m_cells;  // each character in its cells, the columns kept
};

// The lines as one HTML block of preformatted fixed-pitch text, its characters escaped and
// each line whole in a span of the fixed-pitch face.
QString preformattedHtml(const QString& text, const QFont& font);
