#include "scoring/Utf8Characters.h"

namespace {

// Every byte but a continuation byte (10xxxxxx) starts a character.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::size_t utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) {
        count += startsCharacter(byte) ? 1 : 0;
    }
    return count;
}

std::size_t utf8PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsCharacter(text[i]) && ++characters > count) {
            return i;
        }
    }
    return text.size();
}

bool isValidUtf8(std::string_view text) {
    return utf8ValidPrefixBytes(text) == text.size();
}

std::size_t utf8ValidPrefixBytes(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence's length, and the range its second byte must lie in (Unicode's
        // table of well-formed byte sequences, which rules out overlong forms, surrogates
        // and code points past U+10FFFF).
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (text.size() - i < length) {
            return i;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            const unsigned char min = k == 1 ? low : 0x80;
            const unsigned char max = k == 1 ? high : 0xBF;
            if (byte < min || byte > max) {
                return i;
            }
        }
        i += length;
    }
    return i;
}
