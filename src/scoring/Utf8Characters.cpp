#include "scoring/Utf8Characters.h"

namespace {

// Every byte but a continuation byte (10xxxxxx) starts a character.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

}  // namespace

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) {
        count += StartsCharacter(byte) ? 1 : 0;
    }
    return count;
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsCharacter(text[i]) && ++characters > count) {
            return i;
        }
    }
    return text.size();
}
