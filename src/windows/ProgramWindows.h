#pragma once
// A program's two windows, wired as the program runs them: the worksheet, and the results
// viewer, made when the first report needs it and kept. A confirmed Exit in either window,
// or the worksheet closed, ends the program through `terminate`. Start-up and the window
// tests build them here alike.

#include <functional>
#include <memory>
#include <string>

#include "scale_profile/ScaleProfile.h"
#include "windows/ResultsViewer.h"
#include "windows/WorksheetWindow.h"

class Prompts;
class TextPrinter;

class ProgramWindows {
public:
    ProgramWindows(const ScaleProfile& profile, Prompts& prompts, TextPrinter& printer,
                   const std::string& entriesDirectory, std::function<void()> terminate);

    WorksheetWindow& worksheet() { return *m_worksheet; }

    // The viewer, made now where the first report has not made it yet.
    ResultsViewer& viewer();

    // Whether a report (or viewer()) has made the viewer.
    bool viewerMade() const { return m_viewer != nullptr; }

private:
    Prompts& m_prompts;
    TextPrinter& m_printer;
    std::function<void()> m_terminate;
    std::unique_ptr<WorksheetWindow> m_worksheet;
    std::unique_ptr<ResultsViewer> m_viewer;  // goes before the worksheet it returns to
};
