#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <csignal>

#include "mainwindow/Mabrinmain.h"

int main(int argc, char* argv[])
{
    // Past a file-size limit a write fails instead of ending the program, so
    // the save reports the failure and keeps the file as it was.
    std::signal(SIGXFSZ, SIG_IGN);

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mabrin Keisan"));
    QApplication::setWindowIcon(WindowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mabrin.MabrinCalc"));
    QTranslator qtTexts;  // Qt's own dialogs and buttons in Japanese
    if (qtTexts.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    TFSub window;
    FSub = &window;
    window.show();
    const int rc = QApplication::exec();
    FSub = nullptr;
    return rc;
}
