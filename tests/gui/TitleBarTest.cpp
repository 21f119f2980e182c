// The program's own title bar, which stands in for the toolkit's under Wayland: it offers
// only what the window allows and never maximises a window of one size.
#include <gtest/gtest.h>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "platform_qt/TitleBar.h"

namespace {

// A fixed-size window gains the bar, then is driven by mouse. The steps share one window, so
// minimising has to come before closing, which hides it.
TEST(TitleBar, GoesAboveAFixedWindowsControlsAndOffersOnlyWhatItAllows) {
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("Worksheet"));
    window.setFixedSize(200, 100);
    // The window owns this child and deletes it. Its top at 20 must end up at 20 plus the bar's
    // height, with x and size 100 by 30 area left to the window's own growth.
    auto* control = new QWidget(&window);
    control->setGeometry(10, 20, 50, 30);

    AddTitleBarAbove(window, TitleBarButtons::WindowMenuMinimiseClose);
    EXPECT_EQ(window.size(), QSize(200, 100 + TitleBar::Height));
    EXPECT_EQ(control->pos(), QPoint(10, 20 + TitleBar::Height));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    auto* bar = window.findChild<TitleBar*>(QStringLiteral("titleBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 200, TitleBar::Height));
    auto* title = bar->findChild<QLabel*>(QStringLiteral("titleText"));
    // Set after the bar exists, so the label passes only if it follows later title changes.
    window.setWindowTitle(QStringLiteral("Results viewer"));
    EXPECT_EQ(title->text(), QStringLiteral("Results viewer"));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Halfway along the 200-wide bar, where a double-click would usually maximise; state and size
    // must both stay as they were.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(100, 15));
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_EQ(window.size(), QSize(200, 100 + TitleBar::Height));

    // Comparing the whole list checks order too, and a separator would appear in it as an empty
    // string.
    QStringList offered;
    for (const QAction* action : bar->findChild<QMenu*>(QStringLiteral("windowMenu"))->actions()) {
        offered.append(action->text());
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Minimise"), QStringLiteral("Close")}));
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("minimiseButton")),
                      Qt::LeftButton);
    EXPECT_TRUE(window.windowState() & Qt::WindowMinimized);
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(TitleBar, OfTheViewerHasNoButtons) {
    QWidget window;
    // Declared after the window, so destroyed before it, and its reference to the window stays
    // valid throughout.
    TitleBar bar(window, TitleBarButtons::None);
    EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("minimiseButton")), nullptr);
    EXPECT_EQ(bar.findChild<QToolButton*>(QStringLiteral("closeButton")), nullptr);
    EXPECT_EQ(bar.findChild<QMenu*>(QStringLiteral("windowMenu")), nullptr);
}

}  // namespace
