#pragma once
// A printer that records each job's text, or refuses every job with a message; its PDF
// documents are the real pages on A4.

#include <optional>
#include <string>
#include <vector>

#include "platform/IoError.h"
#include "platform/TextPrinter.h"
#include "platform_qt/QtTextPrinter.h"

class FakePrinter : public TextPrinter {
public:
    std::optional<std::string> printText(const std::string& text, const std::string&,
                                         Prompts&) override {
        if (refusal) {
            throw IoError(*refusal);
        }
        jobs.push_back(text);
        return notice;
    }

    std::string pdfDocument(const std::string& text, const std::string& title) override {
        return textAsPdf(text, title, documentPageLayout(PaperSize{"iso_a4_210x297mm", 210, 297}));
    }

    std::vector<std::string> jobs;
    std::optional<std::string> refusal;
    std::optional<std::string> notice;  // what a queued job reports, as of a paused printer
};
