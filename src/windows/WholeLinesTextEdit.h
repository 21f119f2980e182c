#pragma once

#include <QPlainTextEdit>

// A wrapped text box that never shows a line cut in half at its foot: its text starts
// `margin` pixels in, and what is left under the last whole line stays blank, at any size
// and in any font the box is given.
class WholeLinesTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    WholeLinesTextEdit(int margin, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void keepWholeLines();

    int m_margin;
};
