/*
 * Builds the worksheet at once and the viewer on demand, and routes both windows' terminate
 * requests to one callback.
 */
#include "windows/ProgramWindows.h"

ProgramWindows::ProgramWindows(const ScaleProfile& profile, Prompts& prompts, TextPrinter& printer,
                               const std::string& entriesDirectory, std::function<void()> terminate)
    : m_prompts(prompts),
      m_printer(printer),
      m_terminate(std::move(terminate)),
      m_worksheet(std::make_unique<WorksheetWindow>(profile, prompts, entriesDirectory)) {
    // The sender is also the connection's context, so the lambda holding `this` is dropped with
    // the window.
    QObject::connect(m_worksheet.get(), &WorksheetWindow::terminateRequested, m_worksheet.get(),
                     [this] { m_terminate(); });
    m_worksheet->setResultsViewerMaker([this]() -> ResultsViewer& { return viewer(); });
}

ResultsViewer& ProgramWindows::viewer() {
    // Later calls skip this, so the viewer's signal is connected only once.
    if (!m_viewer) {
        m_viewer = std::make_unique<ResultsViewer>(m_prompts, m_printer, *m_worksheet);
        QObject::connect(m_viewer.get(), &ResultsViewer::terminateRequested, m_viewer.get(),
                         [this] { m_terminate(); });
    }
    return *m_viewer;
}
