#pragma once
// Hands a finished print file to the CUPS scheduler and reports a refusal: the toolkit's
// own printing submits its job without looking at the answer, so a queue that rejects
// jobs would pass for one that printed.

#include <string>

// Queues the file as one job on the named destination ("queue" or "queue/instance", with
// the options the user set for it). Throws IoError naming the printer and the
// scheduler's reason when no job was made. A stopped queue that holds the job is no
// failure.
void SubmitPrintFile(const std::string& printerName, const std::string& file,
                     const std::string& title);
