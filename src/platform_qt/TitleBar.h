#pragma once
// A title bar the program draws itself, for its windows of one size under Wayland. There
// the toolkit's own title bar offers maximise on every window, whatever the window allows,
// and a fixed-size window put in the maximised state breaks the protocol, which ends the
// program with every unsaved report. The program's bar offers only what the window allows
// and never asks the compositor to maximise.

#include <QWidget>

class QLabel;
class QToolButton;

// What the bar offers besides moving the window.
enum class TitleBarButtons {
    None,                     // the title alone
    WindowMenuMinimiseClose,  // the window menu on the icon, minimise and close
};

// True where the toolkit would draw the title bars itself, and so offer maximise: under
// Wayland. Elsewhere the window manager draws them and honours the window's buttons.
bool UsesOwnTitleBars();

class TitleBar : public QWidget {
public:
    TitleBar(QWidget& window, TitleBarButtons buttons);

    static constexpr int Height = 30;  // pixels, as the toolkit's own bar

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget& m_window;
    QLabel* m_title = nullptr;
};

// Puts the program's own title bar, with no buttons, on a box that lays itself out and keeps
// its size (a message box), in place of the toolkit's.
void AddTitleBarToBox(QWidget& box);

// Takes the toolkit's title bar away from a window that shows the program's own.
void TakeAwayToolkitTitleBar(QWidget& window, Qt::WindowType type = Qt::Window);

// Puts the program's own title bar at the top of a window whose controls stand at fixed
// places, and takes the toolkit's away: the window grows by the bar's height and every
// control moves down by as much.
void AddTitleBarAbove(QWidget& window, TitleBarButtons buttons);
