// The profile-file reader on any content: a file either reads to a profile the record's
// check takes, which the writer writes out in full and which then reads back to the same
// record, or is refused with at least one fault, each at a line and column of the file.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "scoring/ProfileCheck.h"
#include "scoring/ProfileFile.h"

namespace {

int lineCount(std::string_view text) {
    int lines = 1;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = readProfileFile(text);
    if (const auto* faults = std::get_if<std::vector<ProfileFileFault>>(&read)) {
        if (faults->empty()) {
            std::abort();
        }
        for (const ProfileFileFault& fault : *faults) {
            // A place in the file (or the whole file, line 0), and words to say what is wrong.
            if (fault.line < 0 || fault.line > lineCount(text) || fault.message.empty() ||
                (fault.line > 0) != (fault.column > 0)) {
                std::abort();
            }
        }
        if (profileFileFaultLines("fuzz.toml", *faults).empty()) {
            std::abort();
        }
        return 0;
    }
    ScaleProfile profile = std::get<ScaleProfile>(std::move(read));
    // The record's own check, with the entries file's name that a program would set.
    profile.entriesFileName = "FUZZ.txt";
    if (!profileFaults(profile).empty()) {
        std::abort();
    }
    profile.entriesFileName.clear();
    auto again = readProfileFile(profileFileText(profile));
    if (!std::holds_alternative<ScaleProfile>(again) || std::get<ScaleProfile>(again) != profile) {
        std::abort();
    }
    return 0;
}
