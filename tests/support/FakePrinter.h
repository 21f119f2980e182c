#pragma once
// A printer that records each job's text, or refuses every job with a message.

#include <optional>
#include <string>
#include <vector>

#include "platform/IoError.h"
#include "platform/TextPrinter.h"

class FakePrinter : public TextPrinter {
public:
    void PrintText(const std::string& text) override {
        if (refusal) {
            throw IoError(*refusal);
        }
        jobs.push_back(text);
    }

    std::vector<std::string> jobs;
    std::optional<std::string> refusal;
};
