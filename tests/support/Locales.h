#pragma once
// The real German locale of the C library, for the tests of the regional decimal comma.
// A locale that is not installed leaves the C library in "C" without a word while Qt
// alone switches to the comma, so every test here first proves the switch happened.

#include <clocale>
#include <string>

inline constexpr const char* GermanLocale = "de_DE.UTF-8";
inline constexpr const char* LocaleMissing =
    "the C library did not switch to de_DE.UTF-8: run scripts/setup, which generates it";

// True when the C library's numbers are in the German locale now: "de_DE.UTF-8" as the
// numeric category and a comma as its decimal point.
inline bool cLibraryUsesGermanComma() {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    return numeric != nullptr && std::string(numeric) == GermanLocale &&
           std::string(std::localeconv()->decimal_point) == ",";
}

// Puts the C library into the German locale while it lives.
class GermanCLocale {
public:
    GermanCLocale() : m_previous(std::setlocale(LC_ALL, nullptr)) {
        std::setlocale(LC_ALL, GermanLocale);
    }
    GermanCLocale(const GermanCLocale&) = delete;
    GermanCLocale& operator=(const GermanCLocale&) = delete;
    ~GermanCLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }

private:
    std::string m_previous;
};
