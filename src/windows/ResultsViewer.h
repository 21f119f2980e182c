#pragma once
// The results viewer: the accumulated reports in one editable fixed-pitch text box, which
// the user saves, prints, clears, or leaves to return to the worksheet.

#include <QMainWindow>
#include <string>
#include <vector>

#include "windows/ViewerLayout.h"

class Prompts;
class TextPrinter;

class ResultsViewer : public QMainWindow {
    Q_OBJECT

public:
    ResultsViewer(Prompts& prompts, TextPrinter& printer, QWidget& worksheet,
                  QWidget* parent = nullptr);

    // True when the text box holds at least one line (an empty last line not counted).
    bool holdsLines() const;

    // Appends each line followed by a line break.
    void appendLines(const std::vector<std::string>& lines);

    // Appends a report: the lines, under the title of the program's results.
    void appendReport(const std::vector<std::string>& lines);

    // The text as saved: lines separated by carriage return and line feed.
    std::string savedText() const;

    static inline const std::string ProposedFileName = "results.txt";
    // Text first, and chosen unless the user picks the other; a name ending in ".pdf" is
    // saved as a PDF document laid out as the printed pages.
    static inline const std::string FileFilter = "*.txt;;PDF document (*.pdf)";

signals:
    void terminateRequested();

public slots:
    void saveResults();
    void clearResults();
    void returnToWorksheet();
    void exitProgram();
    void printAll();
    void printSelection();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectKeys();
    void printText(const std::string& text);
    std::string printedText() const;  // the whole text as it is printed

    Prompts& m_prompts;
    TextPrinter& m_printer;
    QWidget& m_worksheet;
    std::string m_lastSaveName = ProposedFileName;

    ViewerControls m_ui;
};
