#pragma once

#include <QPlainTextEdit>

// A wrapped text box that never shows a line cut in half at its foot: its text starts
// `margin` pixels in, and what is left under the last whole line stays blank, at any size
// and in any font the box is given.
class WholeLinesTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    WholeLinesTextEdit(int margin, QWidget* parent);

    // In a fixed-pitch font: the text wraps at `wrapColumns` characters (or the box's width,
    // where that is narrower) and tabs stop every `tabColumns`.
    void setColumns(int wrapColumns, int tabColumns);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void keepWholeLines();

    int m_margin;
    int m_wrapColumns = 0;  // none: the box's width
    int m_tabColumns = 0;
};
