#pragma once
// The default printer and its queue, asked of the CUPS scheduler. Each call waits for the
// scheduler's answer, which may not come for minutes: run them off the window's thread.
// The toolkit's own printing neither reports a queue that rejects or holds a job nor tells
// an unreachable scheduler from a missing printer, so the answers are read here.

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/IoError.h"

// Paper as the printer's driver names and measures it.
struct PaperSize {
    std::string name;  // the PWG media name, "iso_a4_210x297mm"
    double widthMm = 0;
    double heightMm = 0;
};

// What becomes of a job the queue takes.
enum class QueueState {
    Printing,  // the printer takes jobs from the queue
    Paused,    // the printer is stopped: the job waits in the queue
};

struct DefaultPrinter {
    std::string name;                // "queue" or "queue/instance"
    std::optional<PaperSize> paper;  // its default paper, when the driver says
    // The settings a job for it carries: the queue's and those the user set (lpoptions).
    std::vector<std::pair<std::string, std::string>> options;
    QueueState state = QueueState::Printing;  // as it was found
};

// The default printer (the user's own default first, else the scheduler's). Throws
// IoError when the scheduler cannot be reached or no default printer is set.
DefaultPrinter findDefaultPrinter();

// How long the library waits for each answer of the scheduler to a job before it gives up.
constexpr std::chrono::seconds JobAnswerWait{60};  // libcups's own wait when none is set

// The whole job was sent and no answer came: the library gave up waiting for it, or the
// connection ended first. The scheduler may have queued the job all the same.
class UnansweredJobError : public IoError {
public:
    using IoError::IoError;
};

// Sends the document (PDF) to the printer as one job under this title, from memory: no
// file with it is left behind whatever becomes of the program. Waits `answerWait` at most
// for each answer of the scheduler. Returns the job's number. Throws IoError naming the
// printer and the reason (the one the queue's administrator gave, when the queue refuses
// jobs and one was given) when no job was made, and UnansweredJobError when no answer came.
int submitPrintJob(const DefaultPrinter& printer, const std::string& document,
                   const std::string& title, std::chrono::milliseconds answerWait);

// Whether the printer takes jobs from its queue now.
QueueState printerStateNow(const std::string& printerName);

// The messages of the print service's answers, each naming the printer where one is known.
std::string unreachableServiceMessage(const std::string& server);
inline const std::string NoDefaultPrinterMessage = "No default printer is set up";
std::string refusedJobMessage(const std::string& printerName, const std::string& reason);
std::string pausedPrinterMessage(const std::string& printerName);
std::string unansweredJobMessage(const std::string& printerName);
