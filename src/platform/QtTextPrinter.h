#pragma once
// Text printing through Qt PrintSupport: to the system's default printer (CUPS on Linux)
// without a dialog, or into a PDF file where one is named.

#include <QString>

#include "platform/TextPrinter.h"

class QtTextPrinter : public TextPrinter {
public:
    QtTextPrinter() = default;
    explicit QtTextPrinter(QString pdfFile) : m_pdfFile(std::move(pdfFile)) {}

    void PrintText(const std::string& text) override;

private:
    QString m_pdfFile;  // empty: the default printer
};
