#pragma once
// Keeps the results box's columns: each character that the box's fixed-pitch font does not
// show in one cell as it stands (a letter typed with separate marks, Greek or Vietnamese
// from another face, CJK, emoji) gets a format in the face that has it (CellFaces.h), with
// a letter spacing that makes its advance exactly its cells. The formats lie over the text
// as a highlighter's do: the text, its undo and what is saved, copied and printed are not
// touched.

#include <QHash>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <memory>

#include "platform_qt/CellFaces.h"

class QPlainTextEdit;

class CellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit CellHighlighter(QPlainTextEdit& box);
    ~CellHighlighter() override;

    // The box's font changed: the cells and faces follow it.
    void fontChanged();

protected:
    void highlightBlock(const QString& text) override;

private:
    // The formats of one line of the block, which starts `offset` units into it.
    void highlightLine(QStringView line, qsizetype offset);
    // The format of a character that is not in the cell font, taking `cells` cells.
    const QTextCharFormat& formatFor(QStringView character, int cells);

    QPlainTextEdit& m_box;
    std::unique_ptr<CellFaces> m_faces;         // made at the first character that needs them
    QHash<QString, QTextCharFormat> m_formats;  // by character, for the faces above
};
