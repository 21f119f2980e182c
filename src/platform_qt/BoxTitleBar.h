#pragma once
// The title bar of a message box where no one else draws one with only a dialog's buttons:
// under a Wayland compositor that draws no frames, Qt 6.4's own frame (its "bradient"
// decoration) draws minimise, maximise and close on every window whatever the window's flags
// allow, and cuts a title that reaches the minimise button ("Confirm" loses its "m"). This bar
// shows the box's icon, its whole title and one button, close; a press on it lets the
// compositor move the box, as on any title bar.

#include <QWidget>

class QLabel;
class QToolButton;

class BoxTitleBar : public QWidget {
    Q_OBJECT

public:
    // Made on `box`, whose top it covers and whose width it follows.
    explicit BoxTitleBar(QWidget& box);

    static constexpr int Height = 30;  // pixels: as high as Qt's own bar, over the windows

    // The box's width at which its title shows whole, centred over the bar.
    int widthForWholeTitle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void followBox();

    QWidget& m_box;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
};
