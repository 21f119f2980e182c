#pragma once
// Prompts for the fuzz targets: counts what would have been shown, shows nothing.

#include "platform/Prompts.h"

class CountingPrompts : public Prompts {
public:
    void Warning(const std::string&) override { ++warnings; }
    bool Confirm(const std::string&) override { return false; }
    void Beep() override {}
    std::optional<std::string> ChooseSaveFileName(const std::string&, const std::string&) override {
        return std::nullopt;
    }

    int warnings = 0;

protected:
    void ShowErrorBox(const std::string&) override {}
};
