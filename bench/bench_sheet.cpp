// The 金種表 of a full list written as a PDF file, against a floor that
// writes the same number of pages of plain text: the same fonts and as many
// lines, each drawn as one string at a point, without a table; the payday's
// sheet with its bank order against that 金種表; and 1000 envelope slips. The
// ratios and the goals are printed after the runs.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "bench/RatioReporter.h"
#include "mainwindow/KinshuSheetPrint.h"

namespace {

// A full list: amounts that take most denominations, and a name on every row.
struct FullList {
    FullList()
    {
        for (int i = 0; i < MaxRows; ++i) {
            Rows.push_back(MakeAmountRow(rtl::Currency::FromRaw((123456 + 7919LL * i) * 10000)));
            Names.push_back("社員 " + std::to_string(i + 1));
        }
        Date.tm_year = 124;
        Date.tm_mon = 4;
        Date.tm_mday = 6;
    }
    std::vector<std::string> Rows, Names;
    std::tm Date{};
};

void BM_FloorPlainTextPdf(benchmark::State& state)
{
    const FullList list;
    const KinshuSheet sheet = MakeKinshuSheet(list.Rows, list.Names, InitialDenominations(), list.Date);
    const TempFolder folder;
    const QString path = QString::fromStdString((folder.Path() / "floor.pdf").string());
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setPageLayout(KinshuSheetPageLayout());
        QPainter painter(&writer);
        const qreal lineHeight = writer.height() / qreal(SheetLinesPerPage + 4);
        font.setPixelSize(qRound(lineHeight * 0.6));
        painter.setFont(font);
        std::size_t row = 0;
        for (std::size_t p = 0; p < sheet.Pages.size(); ++p) {
            if (p > 0) writer.newPage();
            for (int l = 0; l < SheetLinesPerPage; ++l, row = (row + 1) % sheet.Lines.size()) {
                const SheetLine& line = sheet.Lines[row];
                painter.drawText(QPointF(0, (l + 1) * lineHeight),
                                 QString::fromStdString(line.Number + " " + line.Name + " " + line.Amount));
            }
        }
    }
}
BENCHMARK(BM_FloorPlainTextPdf)->Unit(benchmark::kMillisecond);

void BM_SheetPdf(benchmark::State& state)
{
    const FullList list;
    const TempFolder folder;
    const std::string path = (folder.Path() / "sheet.pdf").string();
    for (auto _ : state) WriteKinshuSheetPdf(list.Rows, list.Names, InitialDenominations(), list.Date, path);
}
BENCHMARK(BM_SheetPdf)->Unit(benchmark::kMillisecond);

// The same list as the payday's 金種表: settings in the head, rows laid out
// for the page, 小計 lines, and the bank order after some cash on hand.
void BM_PaydaySheetPdf(benchmark::State& state)
{
    const FullList list;
    const TempFolder folder;
    const std::string path = (folder.Path() / "payday.pdf").string();
    PaydayPapers papers;
    papers.Settings = DefaultSheetSettings(list.Date);
    papers.Settings.Author = "経理 佐藤";
    papers.OnHand = {20, 3, 0, 35, 10, 40, 0, 25, 0, 100};
    for (auto _ : state) {
        papers.Sheet = MakeKinshuSheet(list.Rows, list.Names, InitialDenominations(), list.Date);
        WritePaydayPdf(PaydayPaperKind::SheetAndBankOrder, papers, path);
    }
}
BENCHMARK(BM_PaydaySheetPdf)->Unit(benchmark::kMillisecond);

// 1000 envelope slips: 125 pages.
void BM_SlipsPdf(benchmark::State& state)
{
    const FullList list;
    const TempFolder folder;
    const std::string path = (folder.Path() / "slips.pdf").string();
    PaydayPapers papers;
    papers.Settings = DefaultSheetSettings(list.Date);
    for (auto _ : state) {
        papers.Sheet = MakeKinshuSheet(list.Rows, list.Names, InitialDenominations(), list.Date);
        WritePaydayPdf(PaydayPaperKind::Slips, papers, path);
    }
}
BENCHMARK(BM_SlipsPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The payday's sheet against today's: at most 10 % slower.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_SheetPdf", "BM_FloorPlainTextPdf", 1e9},
                                    {"BM_PaydaySheetPdf", "BM_SheetPdf", 1e9},
                                    {"BM_SlipsPdf", "BM_FloorPlainTextPdf", 2e9}});
}
