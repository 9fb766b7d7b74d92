// The module's entry for --pdf: the 金種表 drawn into a PDF with no display.
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "app/QtTexts.h"
#include "app/WindowModule.h"
#include "mainwindow/KinshuSheetPrint.h"
#include "rtl/FileFailure.h"

extern "C" int MabrinWriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job)
{
    // Drawing a PDF needs fonts but no screen: the offscreen platform,
    // whatever display the environment names or lacks.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenceQtMessages();
    const QGuiApplication app(argc, argv);
    try {
        if (Job.Path != "-") {
            WriteKinshuSheetPdf(Job.Rows, Job.Names, Job.Denoms, Job.Date, Job.Path);
            return 0;
        }
        const std::string pdf = KinshuSheetPdf(Job.Rows, Job.Names, Job.Denoms, Job.Date);
        if (std::fwrite(pdf.data(), 1, pdf.size(), stdout) == pdf.size() && std::fflush(stdout) == 0) return 0;
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     rtl::FileFailureLine(rtl::FileOperation::Save, "標準出力",
                                          std::system_error(errno, std::generic_category()))
                         .c_str());
        return 1;
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                     rtl::FileFailureLine(rtl::FileOperation::Save, Job.Path, e).c_str());
        return 1;
    }
}
