#include "platform_qt/CupsQueue.h"

#include <cups/cups.h>  // declarations only: the library itself is opened for the first job
#include <dlfcn.h>
#include <memory>
#include <string_view>

#include "platform/IoError.h"

namespace {

// libcups, opened when the first job is queued rather than linked: linked, it and what it
// needs in turn (Kerberos, GnuTLS, Avahi) would be loaded at every start, for a printer
// most sessions never use.
struct CupsLibrary {
    decltype(&cupsServer) Server = nullptr;
    decltype(&ippPort) Port = nullptr;
    decltype(&cupsEncryption) Encryption = nullptr;
    decltype(&httpConnect2) Connect = nullptr;
    decltype(&httpClose) Close = nullptr;
    decltype(&cupsGetNamedDest) GetNamedDest = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;
    decltype(&cupsCopyDestInfo) CopyDestInfo = nullptr;
    decltype(&cupsFreeDestInfo) FreeDestInfo = nullptr;
    decltype(&cupsGetDestMediaDefault) GetDestMediaDefault = nullptr;
    decltype(&cupsPrintFile2) PrintFile = nullptr;
    decltype(&cupsLastErrorString) LastErrorString = nullptr;

    bool Loaded() const {
        return Server != nullptr && Port != nullptr && Encryption != nullptr &&
               Connect != nullptr && Close != nullptr && GetNamedDest != nullptr &&
               FreeDests != nullptr && CopyDestInfo != nullptr && FreeDestInfo != nullptr &&
               GetDestMediaDefault != nullptr && PrintFile != nullptr && LastErrorString != nullptr;
    }
};

template <typename Function>
void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
}

const CupsLibrary& Cups() {
    static const CupsLibrary cups = [] {
        CupsLibrary opened;
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            Resolve(library, "cupsServer", opened.Server);
            Resolve(library, "ippPort", opened.Port);
            Resolve(library, "cupsEncryption", opened.Encryption);
            Resolve(library, "httpConnect2", opened.Connect);
            Resolve(library, "httpClose", opened.Close);
            Resolve(library, "cupsGetNamedDest", opened.GetNamedDest);
            Resolve(library, "cupsFreeDests", opened.FreeDests);
            Resolve(library, "cupsCopyDestInfo", opened.CopyDestInfo);
            Resolve(library, "cupsFreeDestInfo", opened.FreeDestInfo);
            Resolve(library, "cupsGetDestMediaDefault", opened.GetDestMediaDefault);
            Resolve(library, "cupsPrintFile2", opened.PrintFile);
            Resolve(library, "cupsLastErrorString", opened.LastErrorString);
        }
        return opened;
    }();
    if (!cups.Loaded()) {
        throw IoError(
            "The print service cannot be used: the CUPS library (libcups.so.2) is "
            "missing");
    }
    return cups;
}

// One connection to the scheduler, for the calls of one request.
using Connection = std::unique_ptr<http_t, void (*)(http_t*)>;

Connection ConnectToScheduler(const CupsLibrary& cups) {
    constexpr int ConnectMilliseconds = 3000;
    http_t* http = cups.Connect(cups.Server(), cups.Port(), nullptr, AF_UNSPEC, cups.Encryption(),
                                1, ConnectMilliseconds, nullptr);
    if (http == nullptr) {
        throw IoError(UnreachableServiceMessage(cups.Server()));
    }
    return Connection(http, [](http_t* open) { Cups().Close(open); });
}

struct DestinationName {
    std::string Queue;
    std::string Instance;  // empty for the queue's own settings

    explicit DestinationName(const std::string& printerName) {
        const std::size_t slash = printerName.find('/');
        Queue = printerName.substr(0, slash);
        Instance = slash == std::string::npos ? "" : printerName.substr(slash + 1);
    }
    const char* InstanceOrNull() const { return Instance.empty() ? nullptr : Instance.c_str(); }
};

using Destination = std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)>;

Destination NamedDestination(const CupsLibrary& cups, http_t* http, const char* queue,
                             const char* instance) {
    return Destination(cups.GetNamedDest(http, queue, instance),
                       [](cups_dest_t* dest) { Cups().FreeDests(1, dest); });
}

std::optional<PaperSize> DefaultPaper(const CupsLibrary& cups, http_t* http, cups_dest_t* dest) {
    cups_dinfo_t* info = cups.CopyDestInfo(http, dest);
    if (info == nullptr) {
        return std::nullopt;
    }
    cups_size_t size{};
    const bool known = cups.GetDestMediaDefault(http, dest, info, 0, &size) != 0;
    cups.FreeDestInfo(info);
    constexpr double HundredthsPerMm = 100;
    if (!known || size.width <= 0 || size.length <= 0) {
        return std::nullopt;
    }
    return PaperSize{size.media, size.width / HundredthsPerMm, size.length / HundredthsPerMm};
}

std::string_view OptionValue(const cups_dest_t& dest, std::string_view option) {
    for (int i = 0; i < dest.num_options; ++i) {
        if (option == dest.options[i].name) {
            return dest.options[i].value;
        }
    }
    return {};
}

}  // namespace

std::string UnreachableServiceMessage(const std::string& server) {
    return "The print service (CUPS at " + server + ") cannot be reached: nothing was printed";
}

std::string RefusedJobMessage(const std::string& printerName, const std::string& reason) {
    return "The printer " + printerName + " did not accept the job: " + reason;
}

std::string PausedPrinterMessage(const std::string& printerName) {
    return "The printer " + printerName +
           " is paused: the job waits in its queue and prints when the printer is resumed";
}

DefaultPrinter FindDefaultPrinter() {
    const CupsLibrary& cups = Cups();
    const Connection http = ConnectToScheduler(cups);
    const Destination dest = NamedDestination(cups, http.get(), nullptr, nullptr);
    if (!dest) {
        throw IoError(NoDefaultPrinterMessage);
    }
    std::string name = dest->name;
    if (dest->instance != nullptr) {
        name += std::string("/") + dest->instance;
    }
    return {name, DefaultPaper(cups, http.get(), dest.get())};
}

QueueState SubmitPrintFile(const std::string& printerName, const std::string& file,
                           const std::string& title) {
    const CupsLibrary& cups = Cups();
    const Connection http = ConnectToScheduler(cups);
    const DestinationName name(printerName);
    const Destination options =
        NamedDestination(cups, http.get(), name.Queue.c_str(), name.InstanceOrNull());
    const int job =
        cups.PrintFile(http.get(), name.Queue.c_str(), file.c_str(), title.c_str(),
                       options ? options->num_options : 0, options ? options->options : nullptr);
    if (job == 0) {
        throw IoError(RefusedJobMessage(printerName, cups.LastErrorString()));
    }
    // Asked again now: a printer stopped after the first question holds this job too.
    const Destination after =
        NamedDestination(cups, http.get(), name.Queue.c_str(), name.InstanceOrNull());
    constexpr std::string_view Stopped = "5";  // IPP printer-state "stopped"
    return after && OptionValue(*after, "printer-state") == Stopped ? QueueState::Paused
                                                                    : QueueState::Printing;
}
