#pragma once
// The few desktop services the two windows call on: the warning and confirmation boxes,
// the application's standard error box, the default beep and the save and open dialogs. Windows
// reach them only through this interface, so that tests can record what was shown and
// answer for the user.

#include <exception>
#include <optional>
#include <string>
#include <vector>

class Prompts {
public:
    virtual ~Prompts() = default;

    // Modal box titled "Warning" with one OK button. A carriage return alone in the
    // message is a line break.
    virtual void warning(const std::string& message) = 0;

    // Modal box titled "Confirm" with Yes and No; true for Yes.
    virtual bool confirm(const std::string& message) = 0;

    // The system's default beep.
    virtual void beep() = 0;

    // Modal save dialog; the chosen file name, or nothing when the user cancels.
    // The dialog itself asks before an existing file is replaced.
    virtual std::optional<std::string> chooseSaveFileName(const std::string& proposedName,
                                                          const std::string& filter) = 0;

    // Modal open dialog for one existing file, in `startPath`'s folder with that file
    // selected when it names one, else in the folder `startPath` names; `places` are
    // folders offered beside the desktop's own. The chosen file, or nothing when the user
    // cancels.
    virtual std::optional<std::string> chooseOpenFileName(
        const std::string& title, const std::string& startPath, const std::string& filter,
        const std::vector<std::string>& places) = 0;

    // The application's standard error box: error icon, the application's name as
    // caption, and the message ending in a full stop.
    void showError(const std::string& message) { showErrorBox(withFullStop(message)); }

    static std::string withFullStop(const std::string& message);

    // A message whose line breaks are line feeds (a check's fault), with the carriage
    // returns that break a box's lines.
    static std::string withBoxLineBreaks(const std::string& message);

protected:
    virtual void showErrorBox(const std::string& message) = 0;
};

// Runs one handler's work; an error it raises ends it and shows in the error box, so
// nothing crosses Qt's event loop.
template <typename Work>
void runGuarded(Prompts& prompts, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        prompts.showError(error.what());
    }
}
