#pragma once
// What both windows share: the stand-ins for the fonts the layout was drawn with, the
// handler boundary that turns input/output errors into the standard error box, and the
// user's regional decimal separator.

#include <QFont>
#include <exception>

#include "platform/Prompts.h"
#include "programs/ScaleProfile.h"

#include <QFrame>
#include <QPlainTextEdit>

class QIcon;
class QLineEdit;
class QPainter;
class QPushButton;
class QWidget;

// The desktop's plain sans-serif at a character height in pixels.
QFont SystemFont(int pixelHeight, bool bold = false);

// The font, made smaller a pixel at a time where needed, in which the text fits the width.
QFont FontFittingWidth(QFont font, const QString& text, int width);

// A fixed-pitch face metric-compatible with Courier New.
QFont FixedPitchFont();

// A named panel with a one-pixel bevel, raised or lowered.
QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel);

// A named push button that Return, Enter and Space press when it has the focus, announced to
// screen readers by its caption without the blanks that pad it.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QFont& font);

// Black text on white, as on paper, whatever the desktop's colours: a box whose text must
// stay black stays legible under a dark theme.
void UsePaperColours(QWidget& box);

// The largest font, no larger than `font`, in which the widest entry of six characters a
// score field takes shows whole in the field.
QFont FontShowingSixCharacters(const QLineEdit& field, const QFont& font);

// A wrapped text box that never shows a line cut in half at its foot: its text starts
// `margin` pixels in, and what is left under the last whole line stays blank, at any size
// and in any font the box is given.
class WholeLinesTextEdit : public QPlainTextEdit {
public:
    WholeLinesTextEdit(int margin, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void KeepWholeLines();

    int m_margin;
};

// A program's icon: a sheet of results with a bell curve in the program's colour and its
// letter on a badge, painted `size` pixels square.
void PaintProgramIcon(QPainter& painter, int size, const ScaleProfile& profile);
QIcon ProgramIcon(const ScaleProfile& profile);

// Centres a top-level window on the screen it will appear on.
void CentreOnScreen(QWidget& window);

// Characters as the user counts them: a character outside the Basic Multilingual Plane
// (an emoji) is one, though QString holds it as two UTF-16 units.
qsizetype CodePointCount(const QString& text);

// The decimal separator of the user's regional settings (a point where none is set).
char RegionalDecimalSeparator();

// Runs one handler's work; an error it raises ends it and shows in the error box, so
// nothing crosses Qt's event loop.
template <typename Work>
void RunGuarded(Prompts& prompts, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        prompts.ShowError(error.what());
    }
}
