#pragma once
// A program's two windows, wired as the program runs them: the worksheet, and the results
// viewer, made when the first report needs it and kept. A confirmed Exit in either window,
// or the worksheet closed, ends the program through `terminate`. Start-up and the window
// tests build them here alike.

#include <functional>
#include <memory>
#include <string>

#include "scale_profile/ScaleProfile.h"
#include "template_forms/TemplateForm.h"
#include "template_forms/TemplateResults.h"

class Prompts;
class TextPrinter;

class ProgramWindows {
public:
    ProgramWindows(const ScaleProfile& profile, Prompts& prompts, TextPrinter& printer,
                   const std::string& entriesDirectory, std::function<void()> terminate);

    TfrmTemplate& Worksheet() { return *m_worksheet; }

    // The viewer, made now where the first report has not made it yet.
    TfrmTemplateResults& Viewer();

    // Whether a report (or Viewer()) has made the viewer.
    bool ViewerMade() const { return m_viewer != nullptr; }

private:
    Prompts& m_prompts;
    TextPrinter& m_printer;
    std::function<void()> m_terminate;
    std::unique_ptr<TfrmTemplate> m_worksheet;
    std::unique_ptr<TfrmTemplateResults> m_viewer;  // goes before the worksheet it returns to
};
