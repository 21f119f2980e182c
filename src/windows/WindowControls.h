#pragma once
// The controls both windows are built of, made alike: panels, buttons, the paper-coloured
// text box, the score fields' font, and the window's place on the screen.

#include <QFont>
#include <QFrame>
#include <QIcon>

#include "scale_profile/ScaleProfile.h"

class QLineEdit;
class QPushButton;
class QWidget;

// The pixel height of the worksheet's text and of both windows' buttons (bold there): the
// labels and buttons fit their places at this size.
constexpr int ControlPixelHeight = 13;

// A named panel with a one-pixel bevel, raised or lowered.
QFrame* makePanel(QWidget* parent, const char* name, QRect geometry, QFrame::Shadow bevel);

// A named push button that Return, Enter and Space press when it has the focus (not with Alt
// or the logo key held), announced to screen readers by its caption without the blanks that
// pad it.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        const QFont& font);

// Black text on white, as on paper, whatever the desktop's colours: a box whose text must
// stay black stays legible under a dark theme.
void usePaperColours(QWidget& box);

// The largest font, no larger than `font`, in which the widest entry a score field takes
// (MaxScoreLength characters) shows whole in the field.
QFont fontShowingWholeScores(const QLineEdit& field, const QFont& font);

// Centres a top-level window on the screen it will appear on.
void centreOnScreen(QWidget& window);

// The program's icon, in its profile's colour and letter.
QIcon programIconOf(const ScaleProfile& profile);
