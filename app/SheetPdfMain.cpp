// The module's entry for --pdf and --slips: the payday papers drawn into
// PDFs with no display.
#include <QGuiApplication>
#include <cstdio>
#include <stdexcept>
#include <tuple>

#include "app/WindowModule.h"
#include "mainwindow/KinshuSheetPrint.h"

extern "C" int MabrinWriteSheetPdf(int& argc, char** argv, const SheetPdfJob& Job)
{
    // Drawing a PDF needs fonts but no screen: the offscreen platform,
    // whatever display the environment names or lacks.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);
    const PaydayPapers papers{MakeKinshuSheet(Job.Rows, Job.Names, Job.Denoms, Job.Date), Job.Settings, Job.OnHand, {}};
    for (const auto& [kind, path, name] : {std::tuple{PaydayPaperKind::SheetAndBankOrder, &Job.Path, "金種表"},
                                           std::tuple{PaydayPaperKind::Slips, &Job.SlipsPath, "給与袋の明細"}}) {
        if (path->empty()) continue;
        try {
            WritePaydayPdf(kind, papers, *path);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s: %sの PDF を書き出せません: %s\n", qPrintable(QCoreApplication::applicationName()),
                         name, e.what());
            return 1;
        }
    }
    return 0;
}
