#include "windows/ViewerLayout.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include "platform_qt/DesignedSize.h"
#include "platform_qt/Fonts.h"
#include "scoring/ResultsReport.h"
#include "windows/ResultsTextEdit.h"
#include "windows/WindowControls.h"

namespace {

constexpr int MenuPixelHeight = 11;  // smaller than the buttons: the menu is secondary
constexpr int ResultsPointSize = 9;  // ReportColumns fit the box at whole pixels

void makeMenu(QMainWindow& window, ViewerControls& controls) {
    auto* menuBar = new QMenuBar(&window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // Alt+P opens the menu; without the access key the results box took Alt+P as a "p".
    QMenu* file = menuBar->addMenu(QStringLiteral("&Printer options..."));
    file->setObjectName(QStringLiteral("printerMenu"));
    controls.printAll = file->addAction(QStringLiteral("Print All"));
    controls.printAll->setObjectName(QStringLiteral("printAllAction"));
    controls.printAll->setShortcut(QKeySequence::Print);
    controls.printSelection = file->addAction(QStringLiteral("Print Selection"));
    controls.printSelection->setObjectName(QStringLiteral("printSelectionAction"));
    controls.menuBar = menuBar;
    controls.printerMenu = file;
    window.setMenuBar(menuBar);
}

ResultsTextEdit* makeResultsBox(QWidget& panel) {
    auto* results = new ResultsTextEdit(&panel);
    results->setObjectName(QStringLiteral("resultsEdit"));
    results->setGeometry(8, 8, 749, 452);
    QFont font = fixedPitchFont();
    font.setPointSize(ResultsPointSize);
    results->setFont(font);
    results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    results->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    results->setTabChangesFocus(true);  // Tab moves on to the buttons
    results->setAccessibleName(QStringLiteral("Results"));
    // The report is black on white, as printed, under any desktop theme.
    usePaperColours(*results);
    QPalette palette = results->palette();
    // The selection stays as visible when the box has lost the focus to the menu.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    results->setPalette(palette);
    return results;
}

}  // namespace

ViewerControls layOutViewer(QMainWindow& window, SizeRule sizeRule) {
    window.setFont(systemFont(MenuPixelHeight));
    ViewerControls controls;
    makeMenu(window, controls);

    auto* client = new QWidget(&window);
    client->setObjectName(QStringLiteral("clientArea"));
    client->resize(DesignedViewerClientSize);
    window.setCentralWidget(client);

    controls.results =
        makeResultsBox(*makePanel(client, "resultsPanel", {12, 2, 765, 468}, QFrame::Raised));

    makePanel(client, "resultsButtonPanel", {12, 482, 765, 49}, QFrame::Sunken);
    const QFont buttonFont = systemFont(ControlPixelHeight, true);
    const auto button = [&](const char* name, const char* caption, int left) {
        return makeButton(client, name, QString::fromLatin1(caption), {left, 488, 161, 37},
                          buttonFont);
    };
    controls.saveButton = button("saveButton", "Save Output", 28);
    controls.clearButton = button("clearResultsButton", "Clear Results", 220);
    controls.returnButton = button("returnButton", "Return to Worksheet", 411);
    controls.exitButton = button("resultsExitButton", "Exit", 603);

    QWidget::setTabOrder(controls.results, controls.saveButton);
    QWidget::setTabOrder(controls.saveButton, controls.clearButton);
    QWidget::setTabOrder(controls.clearButton, controls.returnButton);
    QWidget::setTabOrder(controls.returnButton, controls.exitButton);
    controls.returnButton->setFocus();

    // The window is the menu above the client area, and keeps to the client area's rule.
    giveDesignedSize(*client, DesignedViewerClientSize, sizeRule);
    window.layout()->setSizeConstraint(sizeRule == SizeRule::Fixed ? QLayout::SetFixedSize
                                                                   : QLayout::SetMinimumSize);
    window.adjustSize();
    return controls;
}
