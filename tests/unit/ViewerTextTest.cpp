/*
 * Checks three steps of turning text into output: choosing a format from a file name, converting
 * line ends, and joining lines for appending. Each test runs a table of inputs through one
 * function and compares the whole result, so a stray or lost byte fails.
 */
#include "scoring/ViewerText.h"

#include <gtest/gtest.h>

namespace {

TEST(SavedFormatFor, APdfExtensionInAnyCaseAsksForPdfAnythingElseForText) {
    const struct {
        const char* name;
        SavedFormat format;
    } rows[] = {
        {"results.pdf", SavedFormat::Pdf},
        {"/home/a/Results.PDF", SavedFormat::Pdf},
        {".pdf", SavedFormat::Pdf},
        {"results.Pdf", SavedFormat::Pdf},
        {"results.txt", SavedFormat::Text},
        {"results.pdf.txt", SavedFormat::Text},
        {"results_pdf", SavedFormat::Text},
        {"pdf", SavedFormat::Text},
        {"", SavedFormat::Text},
        {"/home/a.pdf/results", SavedFormat::Text},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The name is both trace label and input. Only the end of the path decides:
        // "results.pdf.txt" and "/home/a.pdf/results" give Text, while a bare ".pdf" counts as an
        // extension.
        EXPECT_EQ(savedFormatFor(row.name), row.format);
    }
}

TEST(WithCrLf, EachLineFeedBecomesCrLfAndNothingElseChanges) {
    const struct {
        const char* name;
        std::string text;
        std::string saved;
    } rows[] = {
        {"empty", "", ""},
        {"no line feed", "a b", "a b"},
        {"lines", "a\nb\n", "a\r\nb\r\n"},
        {"empty lines", "\n\n", "\r\n\r\n"},
        {"UTF-8 kept", "\xC3\xA4\n\xE2\x80\xA8", "\xC3\xA4\r\n\xE2\x80\xA8"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The UTF-8 row ends in U+2028, a line separator that must stay as it is.
        EXPECT_EQ(withCrLf(row.text), row.saved);
    }
}

TEST(AppendedText, EachLineEndedAndANewLineAfterTypedText) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool endsInTypedLine;
        std::string appended;
    } rows[] = {
        {"after an empty last line", {"", "TITLE", " a"}, false, "\nTITLE\n a\n"},
        {"after typed text", {"", "TITLE"}, true, "\n\nTITLE\n"},
        {"no lines", {}, false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // True puts one line feed first to end the typed line, so {"", "TITLE"} gives that feed,
        // the empty line's own, then "TITLE\n".
        EXPECT_EQ(appendedText(row.lines, row.endsInTypedLine), row.appended);
    }
}

}  // namespace
