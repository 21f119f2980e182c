// The score-field parser on any text of up to 64 bytes.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scoring/EntryChecking.h"

namespace {

// The parser's grammar, stated independently: blanks anywhere, a minus only first, at
// most one point, digits; nothing else.
bool acceptable(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || (c >= '0' && c <= '9') || (c == '-' && i == 0)) {
            continue;
        }
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedField parsed = parseFieldValue(text, "Caption:");

    if (parsed.inputErrorFlag == acceptable(text)) {
        std::abort();  // accepted a malformed text or refused a good one
    }
    if (parsed.message.empty() == parsed.inputErrorFlag) {
        std::abort();  // a message for a refusal, none otherwise
    }
    if (parsed.inputErrorFlag) {
        return 0;
    }
    if (std::isnan(parsed.value)) {
        std::abort();
    }
    const bool digitsOnly = text.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly) {
        double spelled = 0;
        std::from_chars(text.data(), text.data() + text.size(), spelled);
        if (size <= 15) {
            if (parsed.value != spelled) {
                std::abort();  // up to 15 digits every step is exact
            }
        } else if (std::fabs(parsed.value - spelled) > std::fabs(spelled) * size * 0x1p-52) {
            std::abort();  // one rounding a digit at most
        }
    }
    return 0;
}
