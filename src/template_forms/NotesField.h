#pragma once
// The User's Notes box: a wrapped text box that holds at most a fixed number of characters,
// cut silently like an edit field's maximum length, and no control characters. A paste is
// cut to what the limit leaves before the box sees it, so a clipboard of any size costs
// no more than the characters kept.

#include <QString>

#include "template_forms/WholeLinesTextEdit.h"

// True for the characters the notes never take: control characters other than the tab
// and the line breaks (NUL, escape, DEL and the like would pass into the saved report).
bool IsRefusedInNotes(QChar c);

// The part of `incoming` the notes take when `room` characters are left: the refused
// characters dropped, then as many whole user-perceived characters (grapheme clusters: a
// letter with its accents, a family emoji) as fit, never a part of one. Only the start of
// `incoming` is looked at, however long it is.
QString NotesInsertion(const QString& incoming, qsizetype room);

class NotesTextEdit : public WholeLinesTextEdit {
public:
    NotesTextEdit(int maxLength, int margin, QWidget* parent);

    // Keeps the text within the limit after an edit that did not come through a paste (a
    // typed character, an input method's text), taking the excess from just before the
    // cursor, and drops refused characters. Called on every change of the text.
    void KeepWithinLimit();

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void DropRefused();
    void TrimExcess();

    int m_maxLength;
    bool m_adjusting = false;  // the adjustments change the text too
};
