#pragma once
// Prompts on Qt's message boxes, file dialog and beep.

#include "platform/Prompts.h"

class QString;

class QtPrompts : public Prompts {
public:
    void Warning(const std::string& message) override;
    bool Confirm(const std::string& message) override;
    void Beep() override;
    std::optional<std::string> ChooseSaveFileName(const std::string& proposedName,
                                                  const std::string& filter) override;

    // A carriage return alone, as the messages use it, becomes a line break.
    static QString BoxText(const std::string& message);

protected:
    void ShowErrorBox(const std::string& message) override;
};
