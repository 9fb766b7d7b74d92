// The module's entry: the window as the program shows it.
#include <QApplication>

#include "app/WindowModule.h"
#include "mainwindow/Mabrinmain.h"
#include "qtcore/QtTexts.h"

extern "C" int MabrinRunWindow(int& argc, char** argv, const std::vector<std::string>& Files)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mabrin Keisan"));
    QApplication::setWindowIcon(WindowIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mabrin.MabrinCalc"));
    LoadJapaneseQtTexts();

    TFSub window;
    FSub = &window;
    window.show();
    // The files are imported once the window shows, as a drop would be.
    QMetaObject::invokeMethod(
        &window, [&window, Files] { window.ImportFiles(Files); }, Qt::QueuedConnection);
    const int rc = QApplication::exec();
    FSub = nullptr;
    return rc;
}
