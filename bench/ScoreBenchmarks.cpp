// Speed of the normal distribution function, of one whole Compute without the window, of
// appending a report to a viewer that already holds a thousand, of a whole Compute
// through the real windows as the viewer fills, and of a large paste into the notes and
// into the viewer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "FakePrinter.h"
#include "FakePrompts.h"
#include "platform_qt/QtTextPrinter.h"
#include "programs/TolvaneProfile.h"
#include "scale_profile/ScaleProfile.h"
#include "scoring/NormalDistribution.h"
#include "scoring/NotesCharacters.h"
#include "scoring/ResultsReport.h"
#include "scoring/ScoreComputation.h"
#include "windows/ProgramWindows.h"
#include "windows/ResultsTextEdit.h"
#include "windows/ResultsViewer.h"
#include "windows/WorksheetLayout.h"
#include "windows/WorksheetWindow.h"

namespace {

void BM_NormalCdfTypical(benchmark::State& state) {
    const double xs[] = {-1.96, -0.6, 0.5, 1.0, 2.0, 3.0};
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(normalCdf(xs[i++ % std::size(xs)]));
    }
}
BENCHMARK(BM_NormalCdfTypical);

void BM_NormalCdfTwentyStages(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(normalCdf(100000));
    }
}
BENCHMARK(BM_NormalCdfTwentyStages)->Unit(benchmark::kMillisecond);

std::vector<std::string> computeReport(const ScaleProfile& profile) {
    const std::vector<std::string> texts = {"100", "85", "115", "70", "130"};
    const auto validated = validateScoreFields(texts, profile, '.');
    const ResultArray results =
        computeIndexResults(std::get<ScoreArray>(validated), profile).results;
    return resultsReportLines({profile, results, "User's Notes:", {"a note"}, true, '.'});
}

void BM_WholeCompute(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(computeReport(tolvaneProfile()));
    }
}
BENCHMARK(BM_WholeCompute);

void BM_AppendReportToThousand(benchmark::State& state) {
    FakePrompts prompts;
    FakePrinter printer;
    QWidget worksheet;
    ResultsViewer viewer(prompts, printer, worksheet);
    const std::vector<std::string> report = computeReport(tolvaneProfile());
    for (int i = 0; i < 1000; ++i) {
        viewer.appendLines(report);
    }
    for ([[maybe_unused]] auto _ : state) {
        viewer.appendLines(report);
    }
}
// A fixed count, so the viewer holds about a thousand reports throughout.
BENCHMARK(BM_AppendReportToThousand)->Iterations(200)->Unit(benchmark::kMicrosecond);

// One press of Compute on the worksheet, through to the report in the viewer and back, with
// the viewer already holding `state.range(0)` reports: the time must not grow with them.
void BM_ComputeThroughTheWindows(benchmark::State& state) {
    FakePrompts prompts;
    FakePrinter printer;
    const QTemporaryDir entries;
    ProgramWindows windows(tolvaneProfile(), prompts, printer, entries.path().toStdString(), [] {});
    WorksheetWindow& worksheet = windows.worksheet();
    ResultsViewer& viewer = windows.viewer();
    const std::vector<std::string> report = computeReport(tolvaneProfile());
    for (int64_t i = 0; i < state.range(0); ++i) {
        viewer.appendLines(report);
    }
    const char* scores[] = {"100", "85", "115", "70", "130"};
    for (int k = 0; k < 5; ++k) {
        worksheet.findChild<QLineEdit*>(QStringLiteral("scoreField%1").arg(k + 1))
            ->setText(QString::fromLatin1(scores[k]));
    }
    worksheet.show();
    // The viewer has been shown before, as it has in use after the first report: its first
    // showing, which lays out what it holds once, is not part of every Compute.
    worksheet.compute();
    viewer.returnToWorksheet();
    for ([[maybe_unused]] auto _ : state) {
        worksheet.compute();
        viewer.returnToWorksheet();
    }
    if (!prompts.shown.empty()) {
        state.SkipWithError("Compute showed a box");
    }
}
// A fixed count, so that the reports added while measuring stay few beside those held.
BENCHMARK(BM_ComputeThroughTheWindows)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

// Ctrl+V into the empty notes with `state.range(0)` bytes on the clipboard: one unbroken
// word, the case that costs most to lay out. The notes keep 250 characters of it whatever
// its size, so the time must not grow with the paste.
void BM_PasteIntoNotes(benchmark::State& state) {
    FakePrompts prompts;
    const QTemporaryDir entries;
    WorksheetWindow worksheet(tolvaneProfile(), prompts, entries.path().toStdString());
    worksheet.show();
    auto* notes = worksheet.findChild<QPlainTextEdit*>(QStringLiteral("notesEdit"));
    notes->setFocus();
    QApplication::clipboard()->setText(
        QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('w')));
    for ([[maybe_unused]] auto _ : state) {
        notes->clear();
        QTest::keyClick(notes, Qt::Key_V, Qt::ControlModifier);
    }
    if (notes->toPlainText().size() != NotesMaxLength) {
        state.SkipWithError("the notes did not keep 250 characters");
    }
}
BENCHMARK(BM_PasteIntoNotes)
    ->Arg(int64_t{64} * 1024)
    ->Arg(int64_t{256} * 1024)
    ->Arg(int64_t{1024} * 1024)
    ->Unit(benchmark::kMillisecond);

// A results viewer shown on its own, its text box focused, as the viewer benchmarks use it.
struct ShownViewer {
    ShownViewer() {
        viewer.show();
        results->setFocus();
    }

    FakePrompts prompts;
    FakePrinter printer;
    QWidget worksheet;
    ResultsViewer viewer{prompts, printer, worksheet};
    QPlainTextEdit* results = viewer.findChild<QPlainTextEdit*>(QStringLiteral("resultsEdit"));
};

// Ctrl+V into the empty viewer with `state.range(0)` bytes of one unbroken word on the
// clipboard, and the box drawn after it: the viewer keeps all of it, so the time may grow
// with the paste, but no more than in proportion.
void BM_PasteIntoViewer(benchmark::State& state) {
    ShownViewer shown;
    ResultsViewer& viewer = shown.viewer;
    QPlainTextEdit* results = shown.results;
    const QString word(static_cast<qsizetype>(state.range(0)), QLatin1Char('w'));
    QApplication::clipboard()->setText(word);
    for ([[maybe_unused]] auto _ : state) {
        results->clear();
        QTest::keyClick(results, Qt::Key_V, Qt::ControlModifier);
        results->viewport()->repaint();
    }
    if (viewer.savedText() != word.toStdString()) {
        state.SkipWithError("the viewer did not keep the text pasted");
    }
}
BENCHMARK(BM_PasteIntoViewer)
    ->Arg(int64_t{64} * 1024)
    ->Arg(int64_t{256} * 1024)
    ->Arg(int64_t{1024} * 1024)
    ->Unit(benchmark::kMillisecond);

// Ctrl+V into the empty viewer with `state.range(0)` bytes of short lines on the
// clipboard, broken by CR LF and by line separators, with an emoji that the cell font
// lacks, and the box drawn after it: the time may grow with the paste, but no more than in
// proportion.
void BM_PasteLinesIntoViewer(benchmark::State& state) {
    ShownViewer shown;
    QPlainTextEdit* results = shown.results;
    const QString lines = QStringLiteral("100\t85 115,70\r\n\u00e9\u2028\U0001F600 ")
                              .repeated(static_cast<qsizetype>(state.range(0)) / 16);
    QApplication::clipboard()->setText(lines);
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        results->clear();
        state.ResumeTiming();
        QTest::keyClick(results, Qt::Key_V, Qt::ControlModifier);
        results->viewport()->repaint();
    }
    QString kept = lines;
    kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar::LineSeparator, u'\n');
    if (qobject_cast<ResultsTextEdit*>(results)->text() != kept) {
        state.SkipWithError("the viewer did not keep the lines pasted");
    }
}
BENCHMARK(BM_PasteLinesIntoViewer)
    ->Arg(int64_t{64} * 1024)
    ->Arg(int64_t{256} * 1024)
    ->Arg(int64_t{1024} * 1024)
    ->Unit(benchmark::kMillisecond);

// One key typed at the end of a viewer that holds `state.range(0)` bytes of one unbroken
// word, and the box drawn after it: the time must not grow with the word.
void BM_KeyAfterLongWordInViewer(benchmark::State& state) {
    ShownViewer shown;
    QPlainTextEdit* results = shown.results;
    QApplication::clipboard()->setText(
        QString(static_cast<qsizetype>(state.range(0)), QLatin1Char('w')));
    QTest::keyClick(results, Qt::Key_V, Qt::ControlModifier);
    results->viewport()->repaint();
    for ([[maybe_unused]] auto _ : state) {
        QTest::keyClick(results, Qt::Key_X);
        results->viewport()->repaint();
    }
}
BENCHMARK(BM_KeyAfterLongWordInViewer)
    ->Arg(int64_t{64} * 1024)
    ->Arg(int64_t{256} * 1024)
    ->Arg(int64_t{1024} * 1024)
    ->Unit(benchmark::kMillisecond);

// The viewer's text as a PDF document, with `state.range(0)` reports in it: the pages as
// printed, laid out and written.
void BM_ExportReportsAsPdf(benchmark::State& state) {
    const std::vector<std::string> report = computeReport(tolvaneProfile());
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        for (const std::string& line : report) {
            text += line + '\n';
        }
    }
    const QPageLayout layout = documentPageLayout(std::nullopt);
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(textAsPdf(text, tolvaneProfile().programTitle, layout));
    }
}
BENCHMARK(BM_ExportReportsAsPdf)
    ->Arg(1)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
