#pragma once
// The User's Notes box: a wrapped text box that holds at most a fixed number of characters,
// cut silently like an edit field's maximum length, and no control characters
// (scoring/NotesCharacters.h says which). A paste is
// cut to what the limit leaves before the box sees it, so a clipboard of any size costs
// no more than the characters kept.

#include <QString>

#include "windows/WholeLinesTextEdit.h"

// The part of `incoming` the notes take when `room` characters are left: the refused
// characters dropped and the separators made line feeds, then as many whole user-perceived
// characters (grapheme clusters: a letter with its accents, a family emoji) as fit, never a part of
// one. Only the start of `incoming` is looked at, however long it is.
QString notesInsertion(const QString& incoming, qsizetype room);

#include <string>
#include <vector>

class NotesTextEdit : public WholeLinesTextEdit {
    Q_OBJECT

public:
    NotesTextEdit(int maxLength, int margin, QWidget* parent);

    // The box is short while it holds one line and has not the keyboard; with the keyboard
    // it grows to the tall height once a second line shows or Return is pressed.
    void setHeights(int shortHeight, int tallHeight);

    // The notes as the box displays them: one entry per displayed line, wrapped pieces
    // included, without an empty last line.
    std::vector<std::string> displayedLines() const;

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A drop from anywhere else is a copy: the notes may take only part of it, or none,
    // so the source must never remove what it sent (TextBoxDrags.h); a drag out of them
    // is a copy too.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Keeps the text within the limit after an edit that did not come through a paste (a
    // typed character, an input method's text), taking the excess from just before the
    // cursor, and drops refused characters. Called on every change of the text.
    void keepWithinLimit();
    void dropRefused();
    void breakAtSeparators();
    void trimExcess();

    void growTo(int height);

    int m_maxLength;
    int m_shortHeight = 0;
    int m_tallHeight = 0;
    bool m_adjusting = false;  // the adjustments change the text too
};
