#pragma once
// The results viewer's appearance: the printer menu, the report box in black on white and
// the four buttons below it, at their places, in their fonts and in their Tab order. The
// window connects the controls and gives them their keys.

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QPushButton;
class ResultsTextEdit;

struct ViewerControls {
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;  // "Printer options..."
    QAction* mnuPrint = nullptr;
    QAction* mnuPrintSelection = nullptr;
    ResultsTextEdit* memoResults = nullptr;
    QPushButton* cmdSaveOutput = nullptr;
    QPushButton* cmdClearResults = nullptr;
    QPushButton* cmdReturn = nullptr;
    QPushButton* cmdExit = nullptr;
};

// Gives `window` its font, the menu (under the program's own title bar where the desktop's
// would not respect the window's fixed size) and the viewer's controls, and fixes the
// window's size to them. "Return to Worksheet" has the focus.
ViewerControls LayOutViewer(QMainWindow& window);
