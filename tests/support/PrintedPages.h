#pragma once
// The pages of a printed or exported PDF as pdftotext reads them: each page's text lines
// and, apart from them, its two footer lines.

#include <string>
#include <vector>

#include "RunTool.h"
#include "TestData.h"

struct PrintedPage {
    std::vector<std::string> Body;    // the words of each line of text, as WordsOfLines
    std::vector<std::string> Footer;  // the program's title; the date and "Page N of M"
};

inline std::vector<PrintedPage> PrintedPages(const QString& pdf) {
    const std::string text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    std::vector<PrintedPage> pages;
    std::size_t start = 0;
    for (std::size_t end = text.find('\f'); end != std::string::npos;
         start = end + 1, end = text.find('\f', start)) {
        PrintedPage page;
        page.Body = WordsOfLines(text.substr(start, end - start));
        const auto footerStart = page.Body.size() >= 2 ? page.Body.end() - 2 : page.Body.begin();
        page.Footer.assign(footerStart, page.Body.end());
        page.Body.erase(footerStart, page.Body.end());
        pages.push_back(page);
    }
    return pages;
}

// The text lines of all pages, in order, without the footers.
inline std::vector<std::string> PrintedBody(const std::vector<PrintedPage>& pages) {
    std::vector<std::string> body;
    for (const PrintedPage& page : pages) {
        body.insert(body.end(), page.Body.begin(), page.Body.end());
    }
    return body;
}
