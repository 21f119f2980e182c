#pragma once
// The programs run from the command line as a user runs them: arguments, standard input,
// the environment; what they printed on each stream and their exit status.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>
#include <vector>

// The two programs as this build made them.
inline const std::string Tolvane = TOLVANE_EXECUTABLE;
inline const std::string Merrowin = MERROWIN_EXECUTABLE;

struct CommandLineRun {
    std::string out;
    std::string err;
    int status = -1;
};

// An environment without a display: no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, the
// C locale unless one is given.
inline QProcessEnvironment withoutDisplay(const QString& locale = QStringLiteral("C.UTF-8")) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE",
                             "LC_NUMERIC", "LC_ALL"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

inline CommandLineRun runProgram(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& input = {},
                                 const QProcessEnvironment& environment = withoutDisplay(),
                                 const QString& folder = {}) {
    QStringList arguments;
    for (const std::string& arg : args) {
        arguments << QString::fromStdString(arg);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(QString::fromStdString(program), arguments);
    EXPECT_TRUE(process.waitForStarted(10000)) << program;
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(120000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit)
        << program << " did not end normally";
    return {process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString(), process.exitCode()};
}
