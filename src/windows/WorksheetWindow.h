#pragma once
// The worksheet: the program's description, the user's notes, the score rows and the
// Compute, Clear Data and Exit buttons. It wires its controls to the entry-checking,
// computation, report and entries-file units and holds nothing it computed.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scale_profile/ScaleProfile.h"
#include "scoring/EntriesFile.h"
#include "windows/WorksheetLayout.h"

class ScoreFieldKeys;
class Prompts;
class ResultsViewer;

class WorksheetWindow : public QWidget {
    Q_OBJECT

public:
    // `entriesDirectory` holds the entries file: the program's own folder, or the user's
    // data folder for an installed program (chooseEntriesDirectory).
    WorksheetWindow(const ScaleProfile& profile, Prompts& prompts, std::string entriesDirectory,
                    QWidget* parent = nullptr);

    // Makes the results viewer that Compute fills. It is called at the first Compute, not
    // at start-up, which then shows the worksheet sooner; the viewer it gives lives on.
    using ResultsViewerMaker = std::function<ResultsViewer&()>;
    void setResultsViewerMaker(ResultsViewerMaker make) { m_makeResults = std::move(make); }

    void loadPreviousData();
    void saveCurrentData(const ScoreArray& scores);

    // The notes as their field displays them: one entry per displayed line, wrapped
    // pieces included, without an empty last line.
    std::vector<std::string> displayedNotesLines() const;

signals:
    // The user ended the program (Exit confirmed, or the window closed).
    void terminateRequested();

public slots:
    void compute();
    void clearData();
    void exitProgram();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillFromProfile();
    void focusEntryRow();
    void updateDescriptionScrollBar();
    void applyRowVisibility();
    void restoreEntries();
    void showResults(const ResultArray& results);

    const ScaleProfile& m_profile;
    Prompts& m_prompts;
    EntriesFile m_entries;
    ResultsViewerMaker m_makeResults;
    ResultsViewer* m_results = nullptr;  // made at the first Compute

    WorksheetControls m_ui;
    ScoreFieldKeys* m_fieldKeys = nullptr;
};
