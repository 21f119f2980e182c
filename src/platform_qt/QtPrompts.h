#pragma once
// Prompts on Qt's message boxes, file dialog and beep.

#include "platform/Prompts.h"

class QString;

class QtPrompts : public Prompts {
public:
    void warning(const std::string& message) override;
    bool confirm(const std::string& message) override;
    void beep() override;
    std::optional<std::string> chooseSaveFileName(const std::string& proposedName,
                                                  const std::string& filter) override;
    std::optional<std::string> chooseOpenFileName(const std::string& title,
                                                  const std::string& startPath,
                                                  const std::string& filter,
                                                  const std::vector<std::string>& places) override;

    // A carriage return alone, as the messages use it, becomes a line break.
    static QString boxText(const std::string& message);

protected:
    void showErrorBox(const std::string& message) override;
};
