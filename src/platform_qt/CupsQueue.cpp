/*
 * Finds the default printer, sends a PDF to its queue as one IPP job and asks for the queue's
 * state, through libcups functions looked up at run time. Each of these calls takes the shared
 * function table, then opens a connection of its own that closes on return or throw. Everything a
 * caller keeps is copied into a DefaultPrinter, whose name and options submitPrintJob turns back
 * into a request. A missing library, an unreachable scheduler or a refused job throws IoError; a
 * state query without an answer reports Printing.
 */
#include "platform_qt/CupsQueue.h"

#include <cups/cups.h>  // declarations only: the library itself is opened for the first job
#include <dlfcn.h>
#include <memory>
#include <string_view>

#include "platform/IoError.h"

namespace {

// Each function of libcups the program calls: its symbol and the member that holds it.
#define CUPS_FUNCTIONS(FUNCTION)                           \
    FUNCTION(cupsServer, server)                           \
    FUNCTION(ippPort, port)                                \
    FUNCTION(cupsEncryption, encryption)                   \
    FUNCTION(cupsUser, user)                               \
    FUNCTION(httpConnect2, connect)                        \
    FUNCTION(httpClose, close)                             \
    FUNCTION(httpSetTimeout, setTimeout)                   \
    FUNCTION(cupsGetNamedDest, getNamedDest)               \
    FUNCTION(cupsFreeDests, freeDests)                     \
    FUNCTION(cupsCopyDestInfo, copyDestInfo)               \
    FUNCTION(cupsFreeDestInfo, freeDestInfo)               \
    FUNCTION(cupsGetDestMediaDefault, getDestMediaDefault) \
    FUNCTION(ippNewRequest, newRequest)                    \
    FUNCTION(ippAddString, addString)                      \
    FUNCTION(ippAddStrings, addStrings)                    \
    FUNCTION(ippFindAttribute, findAttribute)              \
    FUNCTION(ippGetInteger, getInteger)                    \
    FUNCTION(ippGetBoolean, getBoolean)                    \
    FUNCTION(ippGetString, getString)                      \
    FUNCTION(ippDelete, deleteMessage)                     \
    FUNCTION(ippLength, length)                            \
    FUNCTION(cupsEncodeOptions2, encodeOptions)            \
    FUNCTION(cupsSendRequest, sendRequest)                 \
    FUNCTION(cupsWriteRequestData, writeRequestData)       \
    FUNCTION(cupsGetResponse, getResponse)                 \
    FUNCTION(cupsDoRequest, doRequest)                     \
    FUNCTION(cupsLastError, lastError)                     \
    FUNCTION(cupsLastErrorString, lastErrorString)

// libcups, opened when the first job is queued rather than linked: linked, it and what it
// needs in turn (Kerberos, GnuTLS, Avahi) would be loaded at every start, for a printer
// most sessions never use.
struct CupsLibrary {
// A member's name cannot stand in parentheses.
#define CUPS_MEMBER(symbol, member) \
    decltype(&(symbol)) member = nullptr;  // NOLINT(bugprone-macro-parentheses)
    // Expands to one pointer for each entry of the list, typed from the header's declaration:
    // `decltype(&(cupsServer)) server = nullptr;` and so on. The same list drives the check and
    // the lookup, so a new function needs one new entry there and nothing here.
    CUPS_FUNCTIONS(CUPS_MEMBER)
#undef CUPS_MEMBER

    bool loaded() const {
#define CUPS_FOUND(symbol, member) &&(member) != nullptr
        // Becomes `true && (server) != nullptr && (port) != nullptr ...`: a single missing symbol
        // fails the whole table, which is why no caller tests a pointer before using it.
        return true CUPS_FUNCTIONS(CUPS_FOUND);
#undef CUPS_FOUND
    }
};

const CupsLibrary& cupsLibrary() {
    // Initialised once, even when several threads arrive together. A failed load is kept too, so a
    // library installed later is found only after a restart.
    static const CupsLibrary cups = [] {
        CupsLibrary opened;
        // RTLD_NOW makes an unresolved dependency fail here, as a null handle, rather than in the
        // middle of a job. RTLD_LOCAL keeps the library's symbols out of later lookups by others.
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
#define CUPS_RESOLVE(symbol, member) \
    opened.member = reinterpret_cast<decltype(opened.member)>(dlsym(library, #symbol));
            CUPS_FUNCTIONS(CUPS_RESOLVE)
#undef CUPS_RESOLVE
        }
        return opened;
    }();
    // Tested outside the initialiser, so each call after a failed load throws as the first did.
    if (!cups.loaded()) {
        throw IoError(
            "The print service cannot be used: the CUPS library (libcups.so.2) is "
            "missing");
    }
    return cups;
}

// One connection to the scheduler, for the calls of one request.
using Connection = std::unique_ptr<http_t, void (*)(http_t*)>;

Connection connectToScheduler(const CupsLibrary& cups) {
    constexpr int ConnectMilliseconds = 3000;
    // AF_UNSPEC admits IPv4 and IPv6 alike; the 1 asks for a blocking connection, and the time
    // limit covers connecting only.
    http_t* http = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(),
                                1, ConnectMilliseconds, nullptr);
    if (http == nullptr) {
        throw IoError(unreachableServiceMessage(cups.server()));
    }
    // The deleter type is a plain function pointer, so the lambda cannot capture `cups` and asks
    // for the table again. That cannot throw here: a connection exists only once the table has
    // loaded.
    return Connection(http, [](http_t* open) { cupsLibrary().close(open); });
}

// Splits a name at its first slash: "office/duplex" gives queue "office" and instance "duplex",
// while "office" gives the whole name and an empty instance.
struct DestinationName {
    std::string queue;
    std::string instance;  // empty for the queue's own settings

    explicit DestinationName(const std::string& printerName) {
        const std::size_t slash = printerName.find('/');
        queue = printerName.substr(0, slash);
        instance = slash == std::string::npos ? "" : printerName.substr(slash + 1);
    }
    const char* instanceOrNull() const { return instance.empty() ? nullptr : instance.c_str(); }
};

using Destination = std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)>;

// Null for both names asks for the default destination. The result is null when there is none, and
// the deleter is then not run.
Destination namedDestination(const CupsLibrary& cups, http_t* http, const char* queue,
                             const char* instance) {
    return Destination(cups.getNamedDest(http, queue, instance),
                       [](cups_dest_t* dest) { cupsLibrary().freeDests(1, dest); });
}

std::optional<PaperSize> defaultPaper(const CupsLibrary& cups, http_t* http, cups_dest_t* dest) {
    cups_dinfo_t* info = cups.copyDestInfo(http, dest);
    if (info == nullptr) {
        return std::nullopt;
    }
    cups_size_t size{};
    const bool known = cups.getDestMediaDefault(http, dest, info, 0, &size) != 0;
    // Freed before either return below. The size stays usable, since it holds its media name in an
    // array of its own.
    cups.freeDestInfo(info);
    constexpr double HundredthsPerMm = 100;
    if (!known || size.width <= 0 || size.length <= 0) {
        return std::nullopt;
    }
    // CUPS measures in hundredths of a millimetre: 21000 by 29700 becomes 210 by 297 mm.
    return PaperSize{size.media, size.width / HundredthsPerMm, size.length / HundredthsPerMm};
}

// The view points into the destination's own strings, so it must not outlive `dest`. An absent
// option gives an empty view.
std::string_view optionValue(const cups_dest_t& dest, std::string_view option) {
    for (int i = 0; i < dest.num_options; ++i) {
        if (option == dest.options[i].name) {
            return dest.options[i].value;
        }
    }
    return {};
}

constexpr std::string_view StoppedState = "5";  // IPP printer-state "stopped"

using Message = std::unique_ptr<ipp_t, void (*)(ipp_t*)>;

// Accepts null, as from a request that got no answer; the result then tests false and deletes
// nothing.
Message owned(ipp_t* message) {
    return Message(message, [](ipp_t* owned) { cupsLibrary().deleteMessage(owned); });
}

// Uses the queue alone, because an instance is a set of saved options that the scheduler does not
// know. The host here does not choose the server: the open connection has done that.
std::string printerUri(const DestinationName& name) {
    return "ipp://localhost/printers/" + name.queue;
}

// The printer's state, its state message and whether it accepts jobs, as the scheduler
// has them now; nothing when it does not say.
Message printerAttributes(const CupsLibrary& cups, http_t* http, const DestinationName& name) {
    // Kept as a raw pointer, unlike the request in submitPrintJob: wrapped in owned(), it would be
    // deleted a second time after doRequest.
    ipp_t* request = cups.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = printerUri(name);
    cups.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    const char* const wanted[] = {"printer-state", "printer-state-message",
                                  "printer-is-accepting-jobs"};
    cups.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                    static_cast<int>(std::size(wanted)), nullptr, wanted);
    return owned(cups.doRequest(http, request, "/"));  // the request is freed by the call
}

// Why the queue took no job: the reason its administrator gave on rejecting jobs, when one
// was given, else the scheduler's own words.
std::string refusalReason(const CupsLibrary& cups, http_t* http, const DestinationName& name) {
    // Copied before the query below, which replaces the library's last error with its own outcome.
    std::string scheduler = cups.lastErrorString();
    const Message printer = printerAttributes(cups, http, name);
    if (!printer) {
        return scheduler;
    }
    ipp_attribute_t* accepting =
        cups.findAttribute(printer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* message =
        cups.findAttribute(printer.get(), "printer-state-message", IPP_TAG_TEXT);
    const char* reason = message != nullptr ? cups.getString(message, 0, nullptr) : nullptr;
    // cupsreject without a reason leaves the scheduler's own "Rejecting Jobs".
    constexpr std::string_view NoReasonGiven = "Rejecting Jobs";
    // The printer's message counts as the reason only when the queue says outright that it rejects
    // jobs. Rejecting with "Toner on order" returns that text; the same message on an accepting
    // queue is passed over for the scheduler's error.
    if (accepting == nullptr || cups.getBoolean(accepting, 0) != 0 || reason == nullptr ||
        *reason == '\0' || reason == NoReasonGiven) {
        return scheduler;
    }
    return reason;
}

}  // namespace

std::string unreachableServiceMessage(const std::string& server) {
    return "The print service (CUPS at " + server + ") cannot be reached: nothing was printed";
}

std::string refusedJobMessage(const std::string& printerName, const std::string& reason) {
    return "The printer " + printerName + " did not accept the job: " + reason;
}

std::string pausedPrinterMessage(const std::string& printerName) {
    return "The printer " + printerName +
           " is paused: the job waits in its queue and prints when the printer is resumed";
}

std::string unansweredJobMessage(const std::string& printerName) {
    return "The print service gave no answer to the job for the printer " + printerName;
}

DefaultPrinter findDefaultPrinter() {
    const CupsLibrary& cups = cupsLibrary();
    const Connection http = connectToScheduler(cups);
    const Destination dest = namedDestination(cups, http.get(), nullptr, nullptr);
    if (!dest) {
        throw IoError(NoDefaultPrinterMessage);
    }
    DefaultPrinter printer;
    printer.name = dest->name;
    // Joined with the slash at which DestinationName splits the name again.
    if (dest->instance != nullptr) {
        printer.name += std::string("/") + dest->instance;
    }
    printer.paper = defaultPaper(cups, http.get(), dest.get());
    // Copied in full, attributes such as printer-state included, because the destination is freed
    // on return. submitPrintJob sorts out which of them travel with a job.
    for (int i = 0; i < dest->num_options; ++i) {
        printer.options.emplace_back(dest->options[i].name, dest->options[i].value);
    }
    // The option arrives as text, hence the comparison with "5". A destination without it counts
    // as Printing.
    printer.state = optionValue(*dest, "printer-state") == StoppedState ? QueueState::Paused
                                                                        : QueueState::Printing;
    return printer;
}

int submitPrintJob(const DefaultPrinter& printer, const std::string& document,
                   const std::string& title, std::chrono::milliseconds answerWait) {
    const CupsLibrary& cups = cupsLibrary();
    const Connection http = connectToScheduler(cups);
    // No callback: when the wait is over the library gives up, as with its own wait.
    cups.setTimeout(http.get(), std::chrono::duration<double>(answerWait).count(), nullptr,
                    nullptr);
    const DestinationName name(printer.name);
    // Owned here because sendRequest, unlike doRequest, leaves the request to its caller.
    const Message request = owned(cups.newRequest(IPP_OP_PRINT_JOB));
    const std::string uri = printerUri(name);
    // The printer's URI goes first: IPP wants the target straight after the charset and language
    // that newRequest has put in.
    cups.addString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   uri.c_str());
    cups.addString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                   cups.user());
    cups.addString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                   title.c_str());
    cups.addString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                   "application/pdf");
    // The destination's settings go with the job as the library's own submission sends
    // them: each to the group it belongs to, the printer's own attributes left out.
    std::vector<cups_option_t> options;
    // Bound by reference on purpose: the option structs borrow these character pointers, and
    // copies would be gone before encodeOptions reads them. The casts only satisfy the struct's
    // non-const fields.
    for (const auto& [option, value] : printer.options) {
        options.push_back({const_cast<char*>(option.c_str()), const_cast<char*>(value.c_str())});
    }
    // One pass for each group, operation before job, as IPP orders the groups in a message.
    for (const ipp_tag_t group : {IPP_TAG_OPERATION, IPP_TAG_JOB}) {
        cups.encodeOptions(request.get(), static_cast<int>(options.size()), options.data(), group);
    }
    const std::string resource = "/printers/" + name.queue;
    // The length announced covers the IPP message and the document behind it: 300 bytes of
    // attributes and a PDF of 20000 make 20300.
    http_status_t sent = cups.sendRequest(http.get(), request.get(), resource.c_str(),
                                          cups.length(request.get()) + document.size());
    // Any other status means the scheduler does not want the document; it is kept and leads to the
    // refusal below.
    if (sent == HTTP_STATUS_CONTINUE) {
        sent = cups.writeRequestData(http.get(), document.data(), document.size());
    }
    // The scheduler may answer before it has read the whole document (a refusal does).
    const bool sentWhole = sent == HTTP_STATUS_CONTINUE || sent == HTTP_STATUS_OK;
    const Message response =
        owned(sentWhole ? cups.getResponse(http.get(), resource.c_str()) : nullptr);
    // Must come before the refusal test, which also catches a null response and would report a job
    // that may still print as refused.
    if (sentWhole && !response) {
        // Not a refusal: the scheduler has the whole job and may queue it yet.
        throw UnansweredJobError(unansweredJobMessage(printer.name));
    }
    ipp_attribute_t* job =
        response ? cups.findAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    // Statuses up to IPP_STATUS_OK_CONFLICTING are successes, so a job taken with some settings
    // ignored or replaced still counts. The status is read before refusalReason sends a request of
    // its own.
    if (!response || cups.lastError() > IPP_STATUS_OK_CONFLICTING || job == nullptr) {
        throw IoError(refusedJobMessage(printer.name, refusalReason(cups, http.get(), name)));
    }
    return cups.getInteger(job, 0);
}

QueueState printerStateNow(const std::string& printerName) {
    const CupsLibrary& cups = cupsLibrary();
    const Connection http = connectToScheduler(cups);
    const Message printer = printerAttributes(cups, http.get(), DestinationName(printerName));
    ipp_attribute_t* state =
        printer ? cups.findAttribute(printer.get(), "printer-state", IPP_TAG_ENUM) : nullptr;
    // Only an explicit "stopped" gives Paused; an idle or busy printer, a missing attribute and no
    // answer at all give Printing.
    return state != nullptr && cups.getInteger(state, 0) == IPP_PSTATE_STOPPED
               ? QueueState::Paused
               : QueueState::Printing;
}
