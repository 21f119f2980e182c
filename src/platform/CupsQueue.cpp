/*
 * Queues a file for printing through libcups, which is loaded at run time. Cups opens the library
 * and looks up its functions once; SubmitPrintFile then checks that they were found, fetches the
 * destination with its options and submits the job. A missing library and a refused job both end
 * in an IoError.
 */
#include "platform/CupsQueue.h"

#include <cups/cups.h>  // declarations only: the library itself is opened for the first job
#include <dlfcn.h>
#include <memory>

#include "platform/IoError.h"

namespace {

// libcups, opened when the first job is queued rather than linked: linked, it and what it
// needs in turn (Kerberos, GnuTLS, Avahi) would be loaded at every start, for a printer
// most sessions never use.
struct CupsLibrary {
    // decltype does not evaluate its operand, so these take their types from the header without a
    // link to the library.
    decltype(&cupsGetNamedDest) GetNamedDest = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;
    decltype(&cupsPrintFile2) PrintFile = nullptr;
    decltype(&cupsLastErrorString) LastErrorString = nullptr;

    // One null pointer is enough to fail, whether the library did not open or lacks that function.
    bool Loaded() const {
        return GetNamedDest != nullptr && FreeDests != nullptr && PrintFile != nullptr &&
               LastErrorString != nullptr;
    }
};

template <typename Function>
void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
}

const CupsLibrary& Cups() {
    // Initialised once, even with several threads calling. A failed opening is kept too, so later
    // jobs in this process fail alike. The library is never closed, which keeps the pointers
    // valid.
    static const CupsLibrary cups = [] {
        CupsLibrary opened;
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            Resolve(library, "cupsGetNamedDest", opened.GetNamedDest);
            Resolve(library, "cupsFreeDests", opened.FreeDests);
            Resolve(library, "cupsPrintFile2", opened.PrintFile);
            Resolve(library, "cupsLastErrorString", opened.LastErrorString);
        }
        return opened;
    }();
    return cups;
}

}  // namespace

void SubmitPrintFile(const std::string& printerName, const std::string& file,
                     const std::string& title) {
    const CupsLibrary& cups = Cups();
    if (!cups.Loaded()) {
        throw IoError("The printer " + printerName +
                      " did not accept the job: the CUPS library (libcups.so.2) is missing");
    }
    const std::size_t slash = printerName.find('/');
    const std::string queue = printerName.substr(0, slash);
    // "office/duplex" gives queue "office" and instance "duplex". Without a slash, npos + 1 would
    // wrap to 0 and make the whole name the instance.
    const std::string instance = slash == std::string::npos ? "" : printerName.substr(slash + 1);
    const auto freeDestination = [&cups](cups_dest_t* destination) {
        cups.FreeDests(1, destination);
    };
    // An unknown destination gives null, which is no error here: the job is submitted without
    // options and its result decides.
    const std::unique_ptr<cups_dest_t, decltype(freeDestination)> destination(
        cups.GetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                          instance.empty() ? nullptr : instance.c_str()),
        freeDestination);
    // The options belong to the destination, which must stay alive until this call returns. A job
    // number of 0 means that no job was made.
    const int job = cups.PrintFile(CUPS_HTTP_DEFAULT, queue.c_str(), file.c_str(), title.c_str(),
                                   destination ? destination->num_options : 0,
                                   destination ? destination->options : nullptr);
    if (job == 0) {
        throw IoError("The printer " + printerName +
                      " did not accept the job: " + cups.LastErrorString());
    }
}
