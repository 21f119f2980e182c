#pragma once
// The program's message boxes: each of one size, fixed to its text. Under Wayland the
// compositor may still impose a size (maximised, fullscreen, tiled, or a drag on the frame),
// and a window in a maximised state that keeps another size breaks the protocol, which ends
// the program: there a box takes the imposed size for as long as the protocol asks, asks at
// once to leave that state, and stands at its own size again. Where the compositor draws no
// frames, a box carries a title bar of its own (BoxTitleBar) in place of Qt's, which offers
// minimise and maximise and cuts a short box's title.

#include <QMessageBox>

class BoxTitleBar;

enum class BoxFraming {
    WindowManagers,  // the window manager frames a box of one size (X11)
    Compositors,     // a Wayland compositor frames it
    OwnTitleBar,     // under a Wayland compositor that draws no frames
};

// How a box made on `parent` is framed on this display. Under Wayland, a frame that Qt draws
// itself around the parent (it has frame margins: a compositor's frame is outside what the
// program knows) tells that the compositor draws none; without a parent, the box frames
// itself.
BoxFraming boxFramingFor(const QWidget* parent);

class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
               QWidget* parent, BoxFraming framing);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void keepOwnSize(const QEvent& event);

    BoxFraming m_framing;
    BoxTitleBar* m_titleBar = nullptr;
};
