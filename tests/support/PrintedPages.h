#pragma once
// The pages of a printed or exported PDF as pdftotext reads them: each page's text lines
// and, apart from them, its two footer lines.

#include <string>
#include <vector>

#include "RunTool.h"
#include "TestData.h"

struct PrintedPage {
    std::vector<std::string> body;    // the words of each line of text, as wordsOfLines
    std::vector<std::string> footer;  // the program's title; the date and "Page N of M"
};

inline std::vector<PrintedPage> printedPages(const QString& pdf) {
    const std::string text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    std::vector<PrintedPage> pages;
    std::size_t start = 0;
    for (std::size_t end = text.find('\f'); end != std::string::npos;
         start = end + 1, end = text.find('\f', start)) {
        PrintedPage page;
        page.body = wordsOfLines(text.substr(start, end - start));
        const auto footerStart = page.body.size() >= 2 ? page.body.end() - 2 : page.body.begin();
        page.footer.assign(footerStart, page.body.end());
        page.body.erase(footerStart, page.body.end());
        pages.push_back(page);
    }
    return pages;
}

// The text lines of all pages, in order, without the footers.
inline std::vector<std::string> printedBody(const std::vector<PrintedPage>& pages) {
    std::vector<std::string> body;
    for (const PrintedPage& page : pages) {
        body.insert(body.end(), page.body.begin(), page.body.end());
    }
    return body;
}
