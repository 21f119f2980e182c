/*
 * Stands in for the user: each override appends one entry to a shared log, and the ones that ask
 * something then return an answer taken from a public field. A test sets those fields before it
 * runs the code under test, and afterwards reads the log whole for the order of events or filtered
 * by kind. Nothing here empties the log, so entries of an earlier step stay in it until the test
 * clears it.
 */
#pragma once
// A Prompts that shows nothing: it records every box, beep and dialog in order and gives
// the answers a test sets.

#include <optional>
#include <string>
#include <vector>

#include "platform/Prompts.h"

class FakePrompts : public Prompts {
public:
    enum class Kind { Warning, Confirm, Error, Beep, SaveDialog, OpenDialog };
    struct Shown {
        Kind kind;
        std::string text;
    };

    void warning(const std::string& message) override { shown.push_back({Kind::Warning, message}); }
    bool confirm(const std::string& message) override {
        shown.push_back({Kind::Confirm, message});
        return confirmAnswer;
    }
    void beep() override { shown.push_back({Kind::Beep, {}}); }
    std::optional<std::string> chooseSaveFileName(const std::string& proposedName,
                                                  const std::string& filter) override {
        shown.push_back({Kind::SaveDialog, proposedName + " | " + filter});
        return saveAnswer;
    }

    // Records the start path and the places, "start | place place"; answers with the next
    // of openAnswers, or cancels when none is left.
    std::optional<std::string> chooseOpenFileName(const std::string& /*title*/,
                                                  const std::string& startPath,
                                                  const std::string& /*filter*/,
                                                  const std::vector<std::string>& places) override {
        // Start "/home" with places "/a" and "/b" is recorded as "/home | /a /b"; without places
        // it is "/home |", with no blank after the bar.
        std::string text = startPath + " |";
        for (const std::string& place : places) {
            text += " " + place;
        }
        shown.push_back({Kind::OpenDialog, text});
        if (openAnswers.empty()) {
            return std::nullopt;
        }
        // Copied out before the erase, which destroys the first element.
        std::string answer = openAnswers.front();
        openAnswers.erase(openAnswers.begin());
        return answer;
    }

    std::vector<std::string> textsOf(Kind kind) const {
        std::vector<std::string> texts;
        for (const Shown& s : shown) {
            if (s.kind == kind) {
                texts.push_back(s.text);
            }
        }
        return texts;
    }
    std::vector<std::string> warnings() const { return textsOf(Kind::Warning); }
    std::vector<std::string> errors() const { return textsOf(Kind::Error); }
    // Beeps are logged with an empty text, so only their number tells anything.
    std::size_t beeps() const { return textsOf(Kind::Beep).size(); }

    std::vector<Shown> shown;
    bool confirmAnswer = false;
    // Left unset, it answers as a cancelled dialog.
    std::optional<std::string> saveAnswer;
    std::vector<std::string> openAnswers;

protected:
    void showErrorBox(const std::string& message) override {
        shown.push_back({Kind::Error, message});
    }
};
