#pragma once
// The worksheet: the program's description, the user's notes, the score rows and the
// Compute, Clear Data and Exit buttons. It wires its controls to the entry-checking,
// computation, report and entries-file units and holds nothing it computed.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "programs/ScaleProfile.h"
#include "template/EntriesFile.h"
#include "template_forms/WorksheetLayout.h"

class ScoreFieldKeys;
class Prompts;
class TfrmTemplateResults;

class TfrmTemplate : public QWidget {
    Q_OBJECT

public:
    // `entriesDirectory` holds the entries file: the program's own folder, or the user's
    // data folder for an installed program (ChooseEntriesDirectory).
    TfrmTemplate(const ScaleProfile& profile, Prompts& prompts, std::string entriesDirectory,
                 QWidget* parent = nullptr);

    // Makes the results viewer that Compute fills. It is called at the first Compute, not
    // at start-up, which then shows the worksheet sooner; the viewer it gives lives on.
    using ResultsViewerMaker = std::function<TfrmTemplateResults&()>;
    void SetResultsViewerMaker(ResultsViewerMaker make) { m_makeResults = std::move(make); }

    void LoadPreviousData();
    void SaveCurrentData(const ScoreArray& scores);

    // The notes as their field displays them: one entry per displayed line, wrapped
    // pieces included, without an empty last line.
    std::vector<std::string> DisplayedNotesLines() const;

signals:
    // The user ended the program (Exit confirmed, or the window closed).
    void terminateRequested();

public slots:
    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void DescripFldChange();
    void ApplyRowVisibility();
    void RestoreEntries();
    void ShowResults(const ResultArray& results);

    const ScaleProfile& m_profile;
    Prompts& m_prompts;
    EntriesFile m_entries;
    ResultsViewerMaker m_makeResults;
    TfrmTemplateResults* m_results = nullptr;  // made at the first Compute
    int m_fieldCount = 0;
    int m_storedFieldCount = 0;

    WorksheetControls m_ui;
    ScoreFieldKeys* m_fieldKeys = nullptr;
};
