#pragma once
// The printer as a text output: one job from the first line to the last, plain lines in
// a fixed-pitch font. Failures (no printer, a refused job) throw IoError.

#include <string>

class TextPrinter {
public:
    virtual ~TextPrinter() = default;

    // Prints the text's lines ('\n' separated) as one job.
    virtual void PrintText(const std::string& text) = 0;
};
