#include "platform_qt/CupsQueue.h"

#include <cups/cups.h>  // declarations only: the library itself is opened for the first job
#include <dlfcn.h>
#include <memory>
#include <string_view>

#include "platform/IoError.h"

namespace {

// Each function of libcups the program calls: its symbol and the member that holds it.
#define CUPS_FUNCTIONS(FUNCTION)                           \
    FUNCTION(cupsServer, Server)                           \
    FUNCTION(ippPort, Port)                                \
    FUNCTION(cupsEncryption, Encryption)                   \
    FUNCTION(cupsUser, User)                               \
    FUNCTION(httpConnect2, Connect)                        \
    FUNCTION(httpClose, Close)                             \
    FUNCTION(httpSetTimeout, SetTimeout)                   \
    FUNCTION(cupsGetNamedDest, GetNamedDest)               \
    FUNCTION(cupsFreeDests, FreeDests)                     \
    FUNCTION(cupsCopyDestInfo, CopyDestInfo)               \
    FUNCTION(cupsFreeDestInfo, FreeDestInfo)               \
    FUNCTION(cupsGetDestMediaDefault, GetDestMediaDefault) \
    FUNCTION(ippNewRequest, NewRequest)                    \
    FUNCTION(ippAddString, AddString)                      \
    FUNCTION(ippAddStrings, AddStrings)                    \
    FUNCTION(ippFindAttribute, FindAttribute)              \
    FUNCTION(ippGetInteger, GetInteger)                    \
    FUNCTION(ippGetBoolean, GetBoolean)                    \
    FUNCTION(ippGetString, GetString)                      \
    FUNCTION(ippDelete, Delete)                            \
    FUNCTION(ippLength, Length)                            \
    FUNCTION(cupsEncodeOptions2, EncodeOptions)            \
    FUNCTION(cupsSendRequest, SendRequest)                 \
    FUNCTION(cupsWriteRequestData, WriteRequestData)       \
    FUNCTION(cupsGetResponse, GetResponse)                 \
    FUNCTION(cupsDoRequest, DoRequest)                     \
    FUNCTION(cupsLastError, LastError)                     \
    FUNCTION(cupsLastErrorString, LastErrorString)

// libcups, opened when the first job is queued rather than linked: linked, it and what it
// needs in turn (Kerberos, GnuTLS, Avahi) would be loaded at every start, for a printer
// most sessions never use.
struct CupsLibrary {
// A member's name cannot stand in parentheses.
#define CUPS_MEMBER(symbol, member) \
    decltype(&(symbol)) member = nullptr;  // NOLINT(bugprone-macro-parentheses)
    CUPS_FUNCTIONS(CUPS_MEMBER)
#undef CUPS_MEMBER

    bool Loaded() const {
#define CUPS_FOUND(symbol, member) &&(member) != nullptr
        return true CUPS_FUNCTIONS(CUPS_FOUND);
#undef CUPS_FOUND
    }
};

const CupsLibrary& Cups() {
    static const CupsLibrary cups = [] {
        CupsLibrary opened;
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
#define CUPS_RESOLVE(symbol, member) \
    opened.member = reinterpret_cast<decltype(opened.member)>(dlsym(library, #symbol));
            CUPS_FUNCTIONS(CUPS_RESOLVE)
#undef CUPS_RESOLVE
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

constexpr std::string_view StoppedState = "5";  // IPP printer-state "stopped"

using Message = std::unique_ptr<ipp_t, void (*)(ipp_t*)>;

Message Owned(ipp_t* message) {
    return Message(message, [](ipp_t* owned) { Cups().Delete(owned); });
}

std::string PrinterUri(const DestinationName& name) {
    return "ipp://localhost/printers/" + name.Queue;
}

// The printer's state, its state message and whether it accepts jobs, as the scheduler
// has them now; nothing when it does not say.
Message PrinterAttributes(const CupsLibrary& cups, http_t* http, const DestinationName& name) {
    ipp_t* request = cups.NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = PrinterUri(name);
    cups.AddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    const char* const wanted[] = {"printer-state", "printer-state-message",
                                  "printer-is-accepting-jobs"};
    cups.AddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(std::size(wanted)), nullptr, wanted);
    return Owned(cups.DoRequest(http, request, "/"));  // the request is freed by the call
}

// Why the queue took no job: the reason its administrator gave on rejecting jobs, when one
// was given, else the scheduler's own words.
std::string RefusalReason(const CupsLibrary& cups, http_t* http, const DestinationName& name) {
    std::string scheduler = cups.LastErrorString();
    const Message printer = PrinterAttributes(cups, http, name);
    if (!printer) {
        return scheduler;
    }
    ipp_attribute_t* accepting =
        cups.FindAttribute(printer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* message =
        cups.FindAttribute(printer.get(), "printer-state-message", IPP_TAG_TEXT);
    const char* reason = message != nullptr ? cups.GetString(message, 0, nullptr) : nullptr;
    // cupsreject without a reason leaves the scheduler's own "Rejecting Jobs".
    constexpr std::string_view NoReasonGiven = "Rejecting Jobs";
    if (accepting == nullptr || cups.GetBoolean(accepting, 0) != 0 || reason == nullptr ||
        *reason == '\0' || reason == NoReasonGiven) {
        return scheduler;
    }
    return reason;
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

std::string UnansweredJobMessage(const std::string& printerName) {
    return "The print service gave no answer to the job for the printer " + printerName;
}

DefaultPrinter FindDefaultPrinter() {
    const CupsLibrary& cups = Cups();
    const Connection http = ConnectToScheduler(cups);
    const Destination dest = NamedDestination(cups, http.get(), nullptr, nullptr);
    if (!dest) {
        throw IoError(NoDefaultPrinterMessage);
    }
    DefaultPrinter printer;
    printer.Name = dest->name;
    if (dest->instance != nullptr) {
        printer.Name += std::string("/") + dest->instance;
    }
    printer.Paper = DefaultPaper(cups, http.get(), dest.get());
    for (int i = 0; i < dest->num_options; ++i) {
        printer.Options.emplace_back(dest->options[i].name, dest->options[i].value);
    }
    printer.State = OptionValue(*dest, "printer-state") == StoppedState ? QueueState::Paused
                                                                        : QueueState::Printing;
    return printer;
}

int SubmitPrintJob(const DefaultPrinter& printer, const std::string& document,
                   const std::string& title, std::chrono::milliseconds answerWait) {
    const CupsLibrary& cups = Cups();
    const Connection http = ConnectToScheduler(cups);
    // No callback: when the wait is over the library gives up, as with its own wait.
    cups.SetTimeout(http.get(), std::chrono::duration<double>(answerWait).count(), nullptr,
                    nullptr);
    const DestinationName name(printer.Name);
    const Message request = Owned(cups.NewRequest(IPP_OP_PRINT_JOB));
    const std::string uri = PrinterUri(name);
    cups.AddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   uri.c_str());
    cups.AddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.User());
    cups.AddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                   title.c_str());
    cups.AddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                   "application/pdf");
    // The destination's settings go with the job as the library's own submission sends
    // them: each to the group it belongs to, the printer's own attributes left out.
    std::vector<cups_option_t> options;
    for (const auto& [option, value] : printer.Options) {
        options.push_back({const_cast<char*>(option.c_str()), const_cast<char*>(value.c_str())});
    }
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB}) {
        cups.EncodeOptions(request.get(), static_cast<int>(options.size()), options.data(), group);
    }
    const std::string resource = "/printers/" + name.Queue;
    http_status_t sent = cups.SendRequest(http.get(), request.get(), resource.c_str(),
                                          cups.Length(request.get()) + document.size());
    if (sent == HTTP_STATUS_CONTINUE) {
        sent = cups.WriteRequestData(http.get(), document.data(), document.size());
    }
    // The scheduler may answer before it has read the whole document (a refusal does).
    const bool sentWhole = sent == HTTP_STATUS_CONTINUE || sent == HTTP_STATUS_OK;
    const Message response =
        Owned(sentWhole ? cups.GetResponse(http.get(), resource.c_str()) : nullptr);
    if (sentWhole && !response) {
        // Not a refusal: the scheduler has the whole job and may queue it yet.
        throw UnansweredJobError(UnansweredJobMessage(printer.Name));
    }
    ipp_attribute_t* job =
        response ? cups.FindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!response || cups.LastError() > IPP_STATUS_OK_CONFLICTING || job == nullptr) {
        throw IoError(RefusedJobMessage(printer.Name, RefusalReason(cups, http.get(), name)));
    }
    return cups.GetInteger(job, 0);
}

QueueState PrinterStateNow(const std::string& printerName) {
    const CupsLibrary& cups = Cups();
    const Connection http = ConnectToScheduler(cups);
    const Message printer = PrinterAttributes(cups, http.get(), DestinationName(printerName));
    ipp_attribute_t* state =
        printer ? cups.FindAttribute(printer.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
    return state != nullptr && cups.GetInteger(state, 0) == IPP_PSTATE_STOPPED
               ? QueueState::Paused
               : QueueState::Printing;
}
