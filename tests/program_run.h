#pragma once
// The built program run as a subprocess, with no display of any kind.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A private folder for the whole test run, as a login session has.
inline QString RuntimeFolder()
{
    static const QTemporaryDir Folder;
    return Folder.path();
}

struct Outcome {
    int Status = -1;
    QByteArray Out, Err;
};

inline Outcome RunProgram(const QStringList& args, const QByteArray& input = {},
                          const QString& folder = QDir::tempPath(),
                          const QString& program = QStringLiteral(MABRIN_PROGRAM))
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    // A login session has a runtime folder; without one Qt's GUI library
    // warns about it on standard error.
    if (!env.contains(QStringLiteral("XDG_RUNTIME_DIR")))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), RuntimeFolder());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, args);
    if (!process.waitForStarted()) return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Files written for the program in a folder of the test's own.
class CommandLineTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder;
};
