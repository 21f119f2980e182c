/*
 * Settles the saved format, the line ends and the appended text as pure string functions that keep
 * no state.
 */
#include "scoring/ViewerText.h"

#include <algorithm>

SavedFormat savedFormatFor(std::string_view fileName) {
    constexpr std::string_view PdfExtension = ".pdf";
    // Without this check the unsigned subtraction below would wrap and substr would throw.
    if (fileName.size() < PdfExtension.size()) {
        return SavedFormat::Text;
    }
    const std::string_view end = fileName.substr(fileName.size() - PdfExtension.size());
    const bool pdf = std::equal(end.begin(), end.end(), PdfExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
    return pdf ? SavedFormat::Pdf : SavedFormat::Text;
}

// Expects bare line feeds; a carriage return already there is kept.
std::string withCrLf(std::string_view text) {
    std::string saved;
    saved.reserve(text.size() + text.size() / 32);
    for (char c : text) {
        if (c == '\n') {
            saved += '\r';
        }
        saved += c;
    }
    return saved;
}

// Lines "A" and "B" after a typed line give "\nA\nB\n".
std::string appendedText(const std::vector<std::string>& lines, bool endsInTypedLine) {
    std::string text = endsInTypedLine ? "\n" : "";
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}
