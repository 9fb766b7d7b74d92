#include <QApplication>
#include <QIcon>
#include <csignal>

#include "app/CommandLine.h"
#include "mainwindow/Mabrinmain.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails instead of ending the program, so
    // the save reports the failure and keeps the file as it was.
    std::signal(SIGXFSZ, SIG_IGN);

    NameTheApplication();
    const CommandLine line(argc, argv);
    if (!line.OpensWindow()) return RunWithoutWindow(argc, argv, line);

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mabrin Keisan"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mabrincalc.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mabrin.MabrinCalc"));
    LoadJapaneseQtTexts();

    TFSub window;
    FSub = &window;
    window.show();
    // The files are imported once the window shows, as a drop would be.
    const QStringList files = line.Files();
    QMetaObject::invokeMethod(&window, [&window, files] { window.ImportFiles(files); }, Qt::QueuedConnection);
    const int rc = QApplication::exec();
    FSub = nullptr;
    return rc;
}
