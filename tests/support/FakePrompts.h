#pragma once
// A Prompts that shows nothing: it records every box, beep and dialog in order and gives
// the answers a test sets.

#include <optional>
#include <string>
#include <vector>

#include "platform/Prompts.h"

class FakePrompts : public Prompts {
public:
    enum class Kind { Warning, Confirm, Error, Beep, SaveDialog };
    struct Shown {
        Kind kind;
        std::string text;
    };

    void Warning(const std::string& message) override { shown.push_back({Kind::Warning, message}); }
    bool Confirm(const std::string& message) override {
        shown.push_back({Kind::Confirm, message});
        return confirmAnswer;
    }
    void Beep() override { shown.push_back({Kind::Beep, {}}); }
    std::optional<std::string> ChooseSaveFileName(const std::string& proposedName,
                                                  const std::string& filter) override {
        shown.push_back({Kind::SaveDialog, proposedName + " | " + filter});
        return saveAnswer;
    }

    std::vector<std::string> TextsOf(Kind kind) const {
        std::vector<std::string> texts;
        for (const Shown& s : shown) {
            if (s.kind == kind) {
                texts.push_back(s.text);
            }
        }
        return texts;
    }
    std::vector<std::string> Warnings() const { return TextsOf(Kind::Warning); }
    std::vector<std::string> Errors() const { return TextsOf(Kind::Error); }
    std::size_t Beeps() const { return TextsOf(Kind::Beep).size(); }

    std::vector<Shown> shown;
    bool confirmAnswer = false;
    std::optional<std::string> saveAnswer;

protected:
    void ShowErrorBox(const std::string& message) override {
        shown.push_back({Kind::Error, message});
    }
};
