#pragma once
// The results viewer's appearance: the printer menu, the report box in black on white and
// the four buttons below it, at their places, in their fonts and in their Tab order. The
// window connects the controls and gives them their keys.

#include <QSize>

#include "platform_qt/DesignedSize.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class ResultsTextEdit;

struct ViewerControls {
    QMenuBar* menuBar = nullptr;
    QMenu* printerMenu = nullptr;  // "Printer options..."
    QAction* printAll = nullptr;
    QAction* printSelection = nullptr;
    ResultsTextEdit* results = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* returnButton = nullptr;
    QPushButton* exitButton = nullptr;
};

constexpr QSize DesignedViewerClientSize(792, 554);  // pixels, below the menu

// Gives `window` its font, the menu and the viewer's controls, and its designed size by the
// rule of the display (see DesignedSize.h). "Return to Worksheet" has the focus.
ViewerControls layOutViewer(QMainWindow& window, SizeRule sizeRule = sizeRuleOfDisplay());
