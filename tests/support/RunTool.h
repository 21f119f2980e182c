#pragma once
// Command-line tools the tests ask about what the programs made: pdftotext, pdfinfo,
// lpstat, xdotool and the like.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <string>

// Runs the tool to its end and returns what it printed; a tool that fails fails the test.
inline std::string runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    const bool finished = tool.waitForFinished(30000);
    EXPECT_TRUE(finished && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
        << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput().toStdString();
}
