#include "platform/QtTextPrinter.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFixture(const std::string& name) {
    std::ifstream file(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

// The words of each line that holds any, in order: text extraction from a PDF keeps the
// words and lines but not every blank between columns.
std::vector<std::string> WordsOfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream words(line);
        std::string joined;
        for (std::string word; words >> word;) {
            joined += (joined.empty() ? "" : " ") + word;
        }
        if (!joined.empty()) {
            lines.push_back(joined);
        }
    }
    return lines;
}

TEST(QtTextPrinter, PrintsEveryLineInOrderAndBreaksPages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("results.pdf"));
    std::string text;
    for (int report = 0; report < 4; ++report) {
        text += ReadFixture("tolvane_worked_example.txt");
    }
    QtTextPrinter(pdf).PrintText(text + "\n");

    const std::string printed =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(WordsOfLines(printed), WordsOfLines(text));
    const std::string info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(info.find("Pages:          1\n"), std::string::npos) << info;  // ~100 lines
    const std::string fonts = RunTool(QStringLiteral("pdffonts"), {pdf});
    EXPECT_NE(fonts.find("LiberationMono"), std::string::npos) << fonts;
}

}  // namespace
