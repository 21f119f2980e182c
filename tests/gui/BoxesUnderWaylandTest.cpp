// The message boxes natively under Wayland, on a compositor that draws no frames (weston, by
// with-weston): what the title bar offers and shows, and the size a box keeps whatever it is
// asked to take. Qt's own frame there offers minimise and maximise on every box and cut the
// last letter of "Confirm"; a maximised box stretched over the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform_qt/QtPrompts.h"

namespace {

class BoxesUnderWaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"))
            << "these tests run natively under Wayland: through with-weston";
        // A window for the boxes to be made on, framed as weston leaves it to Qt.
        m_window.setWindowTitle(QStringLiteral("TOLVANE.EXE"));
        m_window.resize(600, 400);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        QApplication::setActiveWindow(&m_window);
    }

    // Shows a box through `show` and, once it is up, hands it to `look`, which answers it.
    // A box that never comes up fails the test rather than hang it.
    static void withBox(const std::function<void()>& show,
                        const std::function<void(QMessageBox&)>& look) {
        QTimer watch;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box->windowHandle() == nullptr ||
                !box->windowHandle()->isExposed()) {
                if (++ticks > 250) {
                    watch.stop();
                    ADD_FAILURE() << "no box came up";
                }
                return;
            }
            watch.stop();
            look(*box);
            if (box->isVisible()) {
                box->done(QMessageBox::Ok);  // a look that failed left it up
            }
        });
        watch.start(20);
        show();
    }

    QWidget m_window;
    QtPrompts m_prompts;
};

// Each box carries the one button a dialog has, close, and its whole title; close answers as
// Escape does.
TEST_F(BoxesUnderWaylandTest, EachBoxCarriesCloseAloneAndItsWholeTitle) {
    const struct {
        const char* name;
        std::function<void(QtPrompts&)> show;
        QString title;
    } rows[] = {
        {"warning", [](QtPrompts& prompts) { prompts.warning("You have not selected any text."); },
         QStringLiteral("Warning")},
        {"confirmation",
         [](QtPrompts& prompts) { EXPECT_FALSE(prompts.confirm("Exit from program?")); },
         QStringLiteral("Confirm")},
        {"error", [](QtPrompts& prompts) { prompts.showError("The file cannot be written"); },
         QApplication::applicationName()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool looked = false;
        withBox([&] { row.show(m_prompts); },
                [&](QMessageBox& box) {
                    looked = true;
                    // Qt draws no frame of its own around the box, which would offer minimise
                    // and maximise.
                    EXPECT_TRUE(box.windowHandle()->frameMargins().isNull())
                        << "Qt's own frame, margins " << box.windowHandle()->frameMargins().top();
                    auto* bar = box.findChild<QWidget*>(QStringLiteral("boxTitleBar"));
                    ASSERT_NE(bar, nullptr) << "the box has no title bar of its own";
                    auto* title = bar->findChild<QLabel*>(QStringLiteral("boxTitle"));
                    ASSERT_NE(title, nullptr);
                    EXPECT_EQ(title->text(), row.title);
                    EXPECT_GE(title->contentsRect().width(), title->sizeHint().width())
                        << "the title is cut";
                    EXPECT_TRUE(title->isVisible());
                    QStringList buttons;
                    for (const QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                        buttons.append(button->objectName() + ' ' + button->accessibleName());
                    }
                    EXPECT_EQ(buttons, QStringList{QStringLiteral("closeButton Close")});
                    auto* close = bar->findChild<QAbstractButton*>(QStringLiteral("closeButton"));
                    ASSERT_NE(close, nullptr);
                    EXPECT_TRUE(close->isVisible());
                    QTest::mouseClick(close, Qt::LeftButton);
                    EXPECT_FALSE(box.isVisible()) << "close left the box up";
                });
        EXPECT_TRUE(looked);
    }
}

// Maximised, fullscreen or stretched, a box stands at its own size again as soon as the
// compositor lets it, and it is not left in the state it was asked to take.
TEST_F(BoxesUnderWaylandTest, ABoxKeepsItsOwnSize) {
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> stretch;
    } rows[] = {
        {"maximised", [](QMessageBox& box) { box.showMaximized(); }},
        {"fullscreen", [](QMessageBox& box) { box.showFullScreen(); }},
        {"made twice as large", [](QMessageBox& box) { box.resize(box.size() * 2); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool looked = false;
        withBox([&] { m_prompts.warning("Enter numeric data only."); },
                [&](QMessageBox& box) {
                    looked = true;
                    const QSize own = box.size();
                    row.stretch(box);
                    constexpr Qt::WindowStates Imposed = Qt::WindowMaximized | Qt::WindowFullScreen;
                    const auto atOwnSize = [&] {
                        return (box.windowState() & Imposed) == 0 && box.size() == own;
                    };
                    EXPECT_TRUE(QTest::qWaitFor(atOwnSize, 5000))
                        << "the box is " << box.width() << " x " << box.height() << ", not "
                        << own.width() << " x " << own.height();
                    // and so it stays once the compositor has answered every request
                    QTest::qWait(500);
                    EXPECT_EQ(box.windowState() & Imposed, Qt::WindowStates{});
                    EXPECT_EQ(box.size(), own);
                    box.done(QMessageBox::Ok);
                });
        EXPECT_TRUE(looked);
    }
}

}  // namespace
