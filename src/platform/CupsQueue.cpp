#include "platform/CupsQueue.h"

#include <cups/cups.h>
#include <memory>

#include "platform/IoError.h"

namespace {

struct DestinationFree {
    void operator()(cups_dest_t* destination) const { cupsFreeDests(1, destination); }
};

}  // namespace

int SubmitPrintFile(const std::string& printerName, const std::string& file,
                    const std::string& title) {
    const std::size_t slash = printerName.find('/');
    const std::string queue = printerName.substr(0, slash);
    const std::string instance = slash == std::string::npos ? "" : printerName.substr(slash + 1);
    const std::unique_ptr<cups_dest_t, DestinationFree> destination(cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(),
                                   destination ? destination->num_options : 0,
                                   destination ? destination->options : nullptr);
    if (job == 0) {
        throw IoError("The printer " + printerName +
                      " did not accept the job: " + cupsLastErrorString());
    }
    return job;
}
