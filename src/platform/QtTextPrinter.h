#pragma once
// Text pages through Qt: the lines laid out in the fixed-pitch font at 8 points on the
// default printer's paper, and either queued on that printer (CUPS) without a dialog or
// kept as a PDF document. Printed and exported pages are the same pages. The print
// service is asked only for printing, off the window's thread and for a few seconds at
// most; a PDF document needs no answer from it.

#include <QPageLayout>
#include <chrono>
#include <optional>
#include <string>

#include "platform/CupsQueue.h"
#include "platform/TextPrinter.h"

class QtTextPrinter : public TextPrinter {
public:
    std::optional<std::string> PrintText(const std::string& text) override;
    std::string PdfDocument(const std::string& text, const std::string& title) override;

private:
    std::optional<PaperSize> m_lastPaper;  // the default printer's paper, when last asked
};

// How long the window waits for the print service before it says so.
constexpr std::chrono::seconds PrintServiceBound{5};
std::string LateServiceMessage(const std::string& consequence);

// The pages' layout: this paper (else the locale's usual, A4 or US Letter), portrait,
// with margins no printer's unprintable edge reaches.
QPageLayout DocumentPageLayout(const std::optional<PaperSize>& paper);

// The text's pages as a PDF document with this title and layout. Throws IoError when the
// pages cannot be made.
std::string TextAsPdf(const std::string& text, const std::string& title, const QPageLayout& layout);
