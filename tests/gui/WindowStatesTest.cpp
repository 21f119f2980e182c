// The windows' designed size under each rule: of one size where the window manager honours
// it, and under a compositor that imposes maximised, fullscreen or tiled states, any size
// from the designed one up with every control at its designed place and size, the design
// centred, and back at its own size and places when the state ends.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform_qt/DesignedSize.h"
#include "windows/ViewerLayout.h"
#include "windows/WorksheetLayout.h"

namespace {

// The place and size of each control standing directly in `area`, by its name.
std::map<std::string, std::string> controlGeometries(const QWidget& area, QPoint offset = {}) {
    std::map<std::string, std::string> geometries;
    for (const QWidget* control : area.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isWindow()) {
            const QRect at = control->geometry().translated(-offset);
            geometries[control->objectName().toStdString()] = QStringLiteral("%1,%2 %3x%4")
                                                                  .arg(at.x())
                                                                  .arg(at.y())
                                                                  .arg(at.width())
                                                                  .arg(at.height())
                                                                  .toStdString();
        }
    }
    return geometries;
}

TEST(DesignedSize, FixedKeepsOneSizeAndAtLeastTakesAnyLargerOne) {
    QWidget fixed;
    giveDesignedSize(fixed, QSize(300, 200), SizeRule::Fixed);
    EXPECT_EQ(fixed.minimumSize(), QSize(300, 200));
    EXPECT_EQ(fixed.maximumSize(), QSize(300, 200));

    QWidget growing;
    auto* control = new QWidget(&growing);
    control->setGeometry(10, 20, 50, 30);
    QMessageBox box(&growing);  // a box made on the window is a window of its own
    box.move(5, 5);
    giveDesignedSize(growing, QSize(300, 200), SizeRule::AtLeast);
    growing.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&growing));
    EXPECT_EQ(growing.size(), QSize(300, 200));
    EXPECT_EQ(growing.minimumSize(), QSize(300, 200));
    EXPECT_EQ(growing.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    struct Row {
        const char* name;
        QSize given;
        QPoint expected;
    };
    for (const Row& row :
         {Row{"wider and taller", {700, 600}, {210, 220}},
          Row{"odd pixels over", {301, 203}, {10, 21}}, Row{"taller only", {300, 900}, {10, 370}},
          Row{"its own size again", {300, 200}, {10, 20}}}) {
        SCOPED_TRACE(row.name);
        growing.resize(row.given);
        EXPECT_EQ(control->geometry(), QRect(row.expected, QSize(50, 30)));
    }
    EXPECT_EQ(box.pos(), QPoint(5, 5));
}

// A window laid out by the rule of a Wayland compositor, beside the same window of one size.
struct WindowRow {
    const char* name;
    std::function<QWidget*(SizeRule)> make;
    QSize designed;                                      // the area the controls stand in
    std::function<const QWidget&(const QWidget&)> area;  // that area in the window
};

QWidget* makeWorksheet(SizeRule rule) {
    auto* window = new QWidget;
    layOutWorksheet(*window, rule);
    return window;
}

QWidget* makeViewer(SizeRule rule) {
    auto* window = new QMainWindow;
    layOutViewer(*window, rule);
    return window;
}

const QWidget& wholeWindow(const QWidget& window) {
    return window;
}

const QWidget& clientArea(const QWidget& window) {
    return *window.findChild<QWidget*>(QStringLiteral("clientArea"));
}

TEST(WindowStates, ImposedStatesKeepTheDesignCentredAndEndAtTheWindowsOwnSize) {
    for (const WindowRow& row :
         {WindowRow{"worksheet", makeWorksheet, DesignedWorksheetSize, wholeWindow},
          WindowRow{"viewer", makeViewer, DesignedViewerClientSize, clientArea}}) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QWidget> reference(row.make(SizeRule::Fixed));
        const std::unique_ptr<QWidget> window(row.make(SizeRule::AtLeast));
        reference->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(reference.get()));
        const std::map<std::string, std::string> designed = controlGeometries(row.area(*reference));
        ASSERT_GE(designed.size(), 6U);
        const QSize ownSize = reference->size();
        EXPECT_EQ(reference->minimumSize(), ownSize);
        EXPECT_EQ(reference->maximumSize(), ownSize);
        EXPECT_EQ(window->size(), ownSize);
        EXPECT_EQ(window->minimumSize(), ownSize);

        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(controlGeometries(row.area(*window)), designed);

        struct State {
            const char* name;
            std::function<void()> impose;
            std::function<void()> end;
        };
        const auto normal = [&] { window->showNormal(); };
        for (const State& state :
             {State{"maximised", [&] { window->showMaximized(); }, normal},
              State{"fullscreen", [&] { window->showFullScreen(); }, normal},
              State{"tiled, twice as tall",
                    [&] { window->resize(ownSize.width(), 2 * ownSize.height()); },
                    [&] { window->resize(ownSize); }}}) {
            SCOPED_TRACE(state.name);
            state.impose();
            QTest::qWait(50);
            const QWidget& area = row.area(*window);
            ASSERT_GT(area.width() + area.height(), row.designed.width() + row.designed.height());
            const QPoint centred((area.width() - row.designed.width()) / 2,
                                 (area.height() - row.designed.height()) / 2);
            EXPECT_EQ(controlGeometries(area, centred), designed);

            state.end();
            QTest::qWait(50);
            EXPECT_EQ(window->size(), ownSize);
            EXPECT_EQ(controlGeometries(row.area(*window)), designed);
        }
    }
}

}  // namespace
