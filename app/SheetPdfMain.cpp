// --pdf and --slips: the payday papers drawn into PDFs with no display.
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <tuple>

#include "app/GuiPlugin.h"
#include "mainwindow/KinshuSheetPrint.h"
#include "qtcore/QtTexts.h"
#include "rtl/FileFailure.h"

namespace {

// Writes the PDF to standard output ("-") or as the file at path.
void WritePaperPdf(PaydayPaperKind kind, const PaydayPapers& papers, const std::string& path)
{
    if (path != "-") {
        WritePaydayPdf(kind, papers, path);
        return;
    }
    const std::string pdf = PaydayPdf(kind, papers);
    if (pdf.empty()) throw std::system_error(std::make_error_code(std::errc::io_error), "標準出力");
    if (std::fwrite(pdf.data(), 1, pdf.size(), stdout) != pdf.size() || std::fflush(stdout) != 0)
        throw std::system_error(errno, std::generic_category(), "標準出力");
}

}  // namespace

int GuiPlugin::WritePdf(int& argc, char** argv, const SheetPdfJob& job)
{
    // Drawing a PDF needs fonts but no screen: the offscreen platform,
    // whatever display the environment names or lacks.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SilenceQtMessages();
    const QGuiApplication app(argc, argv);
    const PaydayPapers papers{MakeKinshuSheet(job.Rows, job.Names, job.Denoms, job.Date), job.Settings, job.OnHand, {}};
    for (const auto& [kind, path] : {std::tuple{PaydayPaperKind::SheetAndBankOrder, &job.Path},
                                     std::tuple{PaydayPaperKind::Slips, &job.SlipsPath}}) {
        if (path->empty()) continue;
        try {
            WritePaperPdf(kind, papers, *path);
        } catch (const std::system_error& e) {
            const std::string shown = *path == "-" ? "標準出力" : *path;
            std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                         rtl::FileFailureLine(rtl::FileOperation::Save, shown, e).c_str());
            return 1;
        }
    }
    return 0;
}
