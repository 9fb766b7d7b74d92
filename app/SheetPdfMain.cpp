// The module's entry for --pdf: the 金種表 drawn into a PDF with no display.
#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>

#include "app/WindowModule.h"
#include "mainwindow/KinshuSheetPrint.h"

extern "C" int MabrinWriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job)
{
    // Drawing a PDF needs fonts but no screen: the offscreen platform,
    // whatever display the environment names or lacks.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    try {
        WriteKinshuSheetPdf(Job.Rows, Job.Names, Job.Denoms, Job.Date, Job.Path);
        return 0;
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s: 金種表の PDF を書き出せません: %s\n", qPrintable(QCoreApplication::applicationName()),
                     e.what());
        return 1;
    }
}
