// Both programs' command line with no display named at all, from a copy of the program in
// a folder of its own: the worksheet's entries file beside it is neither made nor changed,
// nor one in the user's data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "CommandLineRun.h"
#include "FileTools.h"

namespace {

struct Program {
    const char* path;
    const char* name;
    const char* entriesFile;
};

TEST(CommandLineWithoutDisplay, ScoresAndWritesWithoutTouchingTheEntriesFile) {
    const Program programs[] = {{TOLVANE_EXECUTABLE, "tolvane", "TOLVANE.txt"},
                                {MERROWIN_EXECUTABLE, "merrowin", "MERROWIN.txt"}};
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        QTemporaryDir folder;
        QTemporaryDir home;
        ASSERT_TRUE(folder.isValid() && home.isValid());
        const QString copy = QDir(folder.path()).filePath(QString::fromLatin1(program.name));
        ASSERT_TRUE(QFile::copy(QString::fromLatin1(program.path), copy));
        QProcessEnvironment environment = withoutDisplay();
        ASSERT_FALSE(environment.contains(QStringLiteral("DISPLAY")) ||
                     environment.contains(QStringLiteral("WAYLAND_DISPLAY")) ||
                     environment.contains(QStringLiteral("QT_QPA_PLATFORM")));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));

        const QString entries =
            QDir(folder.path()).filePath(QString::fromLatin1(program.entriesFile));
        const std::string run = copy.toStdString();
        const auto scoreEverything = [&] {
            const CommandLineRun one =
                runProgram(run, {"--scores", "100,85,115,70,130"}, {}, environment, folder.path());
            EXPECT_EQ(one.status, 0) << one.err;
            EXPECT_NE(one.out.find("Full Scale IQ"), std::string::npos);
            const CommandLineRun pdf =
                runProgram(run,
                           {"--scores", "100,85,115,70,130", "--notes", "seen on Tuesday", "--pdf",
                            home.path().toStdString() + "/report.pdf"},
                           {}, environment, folder.path());
            EXPECT_EQ(pdf.status, 0) << pdf.err;
            EXPECT_EQ(pdf.err, "");
            EXPECT_EQ(readBack(home.path().toStdString() + "/report.pdf").value_or("").substr(0, 5),
                      "%PDF-");
            const CommandLineRun batch = runProgram(run, {"--batch", "-"}, "100,85,115,70,130\n",
                                                    environment, folder.path());
            EXPECT_EQ(batch.status, 0) << batch.err;
            const CommandLineRun bad =
                runProgram(run, {"--scores", "100,85,115,70,x"}, {}, environment, folder.path());
            EXPECT_EQ(bad.status, 1);
        };

        // No entries file: none is made, beside the program or in the user's data folder.
        scoreEverything();
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QString::fromLatin1(program.name)}));
        EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/data")));

        // An entries file: left as it was, to the byte and the time.
        const std::string kept = "90 91 92 93 94    ";
        {
            QFile file(entries);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(kept.data(), static_cast<qint64>(kept.size()));
        }
        const QDateTime modified = QFileInfo(entries).lastModified();
        scoreEverything();
        EXPECT_EQ(readBack(entries.toStdString()), kept);
        EXPECT_EQ(QFileInfo(entries).lastModified(), modified);
    }
}

}  // namespace
