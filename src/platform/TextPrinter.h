#pragma once
// The printer as a text output: one job from the first line to the last, plain lines in
// a fixed-pitch font; and the same pages as a PDF document. Failures (no printer, a
// refused job, a print service that does not answer) throw IoError.

#include <optional>
#include <string>

class Prompts;

class TextPrinter {
public:
    virtual ~TextPrinter() = default;

    // Prints the text's lines ('\n' separated) as one job on the default printer, under
    // the program's title. Returns a notice for the user when the job was queued but will
    // not print yet, or was not sent again. Asks the user through `prompts` before it sends
    // a copy of an earlier job that may still print.
    virtual std::optional<std::string> printText(const std::string& text, const std::string& title,
                                                 Prompts& prompts) = 0;

    // The text's pages as a PDF document under the program's title, laid out as they are
    // printed. Needs no answer from the print service.
    virtual std::string pdfDocument(const std::string& text, const std::string& title) = 0;
};
