// A file of cases, any bytes, read and scored as --batch does: the first byte picks the
// output (csv, jsonl or report; rounded or unrounded; with the file's other columns kept or
// not, missing scores allowed or not), the rest is the file. A file may stop the reading
// with a message, never crash it; the output is the format's own and UTF-8 text whatever the
// file's bytes: a CSV header first, and JSON lines with no raw control character.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "batch/BatchScoring.h"
#include "platform/IoError.h"
#include "programs/TolvaneProfile.h"
#include "scoring/Utf8Characters.h"

namespace {

void checkJsonLines(std::string_view output) {
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        if (end == std::string_view::npos) {
            std::abort();  // every line ends
        }
        const std::string_view line = output.substr(0, end);
        if (!line.starts_with("{\"id\":") || !line.ends_with('}') || !isValidUtf8(line)) {
            std::abort();
        }
        for (const char c : line) {
            if (static_cast<unsigned char>(c) < 0x20) {
                std::abort();
            }
        }
        output.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto formats = {BatchFormat::Csv, BatchFormat::JsonLines, BatchFormat::Report};
    const BatchFormat format = std::data(formats)[data[0] % 3];
    const NumberStyle style = format != BatchFormat::Report && (data[0] & 4) != 0
                                  ? NumberStyle::Unrounded
                                  : NumberStyle::Rounded;
    // An empty file reads as a blank line does (fmemopen takes no empty buffer).
    std::string file = size > 1 ? std::string(reinterpret_cast<const char*>(data + 1), size - 1)
                                : std::string("\n");
    std::FILE* input = fmemopen(file.data(), file.size(), "r");
    if (input == nullptr) {
        std::abort();
    }
    const bool keepColumns = format != BatchFormat::Report && (data[0] & 8) != 0;
    const MissingScores missing =
        (data[0] & 16) != 0 ? MissingScores::Allowed : MissingScores::Refused;
    const BatchSettings settings{tolvaneProfile(), format,  style,       '.',
                                 "fuzz",           "input", keepColumns, missing};
    std::string output;
    std::ostringstream errors;
    try {
        scoreBatch(
            input, settings, [&](const std::string& bytes) { output += bytes; }, errors);
    } catch (const BatchStopped&) {
    } catch (const IoError&) {
    }
    std::fclose(input);
    if (!isValidUtf8(output)) {
        std::abort();
    }
    if (format == BatchFormat::JsonLines) {
        checkJsonLines(output);
    }
    // The header: the id, any kept columns (whose quoted names may hold line breaks), then
    // the computed ones.
    if (format == BatchFormat::Csv && !output.empty() &&
        (!output.starts_with("id") ||
         output.find(",VCI,VCI_lower,VCI_upper,VCI_pr,") == std::string::npos ||
         (!keepColumns && !output.starts_with("id,VCI,VCI_lower,VCI_upper,VCI_pr,")))) {
        std::abort();
    }
    return 0;
}
