#pragma once
// The default printer and its queue, asked of the CUPS scheduler. Each call waits for the
// scheduler's answer, which may not come for minutes: run them off the window's thread.
// The toolkit's own printing neither reports a queue that rejects or holds a job nor tells
// an unreachable scheduler from a missing printer, so the answers are read here.

#include <optional>
#include <string>

// Paper as the printer's driver names and measures it.
struct PaperSize {
    std::string Name;  // the PWG media name, "iso_a4_210x297mm"
    double WidthMm = 0;
    double HeightMm = 0;
};

struct DefaultPrinter {
    std::string Name;                // "queue" or "queue/instance"
    std::optional<PaperSize> Paper;  // its default paper, when the driver says
};

// The default printer. Throws IoError when the scheduler cannot be reached or no default
// printer is set.
DefaultPrinter FindDefaultPrinter();

// What became of a job the queue took.
enum class QueueState {
    Printing,  // the printer takes jobs from the queue
    Paused,    // the printer is stopped: the job waits in the queue
};

// Queues the file as one job on the named destination (with the options the user set for
// it) and says, from the printer's state right after, whether it will print. Throws
// IoError naming the printer and the scheduler's reason when no job was made.
QueueState SubmitPrintFile(const std::string& printerName, const std::string& file,
                           const std::string& title);

// The messages of the print service's answers, each naming the printer where one is known.
std::string UnreachableServiceMessage(const std::string& server);
inline const std::string NoDefaultPrinterMessage = "No default printer is set up";
std::string RefusedJobMessage(const std::string& printerName, const std::string& reason);
std::string PausedPrinterMessage(const std::string& printerName);
