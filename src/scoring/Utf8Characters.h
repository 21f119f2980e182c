#pragma once
// Characters as a user counts them in UTF-8 text: one for each code point, however many
// bytes it takes (an emoji is one character, four bytes).

#include <cstddef>
#include <string_view>

std::size_t utf8CharacterCount(std::string_view text);

// The bytes that the first `count` characters of the text take (all of them when it holds
// fewer), so that a cut there never splits a character.
std::size_t utf8PrefixBytes(std::string_view text, std::size_t count);

// True when the bytes are well-formed UTF-8 (RFC 3629): no stray continuation byte, no
// sequence cut short, no overlong form, no surrogate, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// The bytes from the start of the text that are well-formed UTF-8: all of them when the text
// is, else the offset of the first sequence that is not.
std::size_t utf8ValidPrefixBytes(std::string_view text);
