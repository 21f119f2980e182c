#pragma once
// Text pages through Qt: the lines laid out in the fixed-pitch font at 8 points on the
// default printer's pages, and either queued on that printer (CUPS on Linux) without a
// dialog or kept as a PDF document. Printed and exported pages are the same pages.

#include <string>

#include "platform/TextPrinter.h"

class QtTextPrinter : public TextPrinter {
public:
    void PrintText(const std::string& text) override;
};

// The text's pages as a PDF document with this title, laid out as PrintText lays them out
// for the default printer (or on the locale's usual paper where there is no printer).
// Throws IoError when the pages cannot be made.
std::string TextAsPdf(const std::string& text, const std::string& title);
