// A 1000-person payroll sheet read and shown in its preview, whole: the
// read, the table of its first rows, the choosers, the summary. Set against
// a floor of plain work of the same shape: splitting the text into its
// cells and filling a plain table with the same first rows. The ratio and
// the goal are printed after the runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableWidget>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "mainwindow/SheetPreviewDialog.h"

namespace {

// A title line, the heading, 1000 people with No, code, name, department
// and three money columns, and a 合計 row.
const std::string& Payroll()
{
    static const std::string Text = [] {
        std::string sheet = "2026年12月分 給与\r\nNo\t社員番号\t氏名\t所属\t総支給額\t控除額\t差引支給額\r\n";
        std::int64_t total = 0;
        for (int i = 1; i <= 1000; ++i) {
            const std::int64_t net = 150000 + (i * 7919) % 250000;
            total += net;
            sheet += std::to_string(i) + "\tA" + std::to_string(1000 + i) + "\t山口 花子" + std::to_string(i) +
                     "\t製造" + std::to_string(i % 5) + "課\t" + std::to_string(net + 60000) + "\t60,000\t" +
                     std::to_string(net) + "\r\n";
        }
        return sheet + "\t\t合計\t\t\t\t" + std::to_string(total) + "\r\n";
    }();
    return Text;
}

void BM_SheetPreview(benchmark::State& state)
{
    const std::string& text = Payroll();
    for (auto _ : state) {
        SheetPreviewDialog preview(
            [&](const SheetOptions& options, const ImportProgress&) {
                return std::optional<SheetResult>(ReadSheetText(text, options));
            },
            MaxRows, QStringLiteral("bench"), nullptr);
        preview.Load();
        if (preview.Result().NewRows.size() != 1000) state.SkipWithError("the sheet was not read whole");
        benchmark::DoNotOptimize(preview.Result().Total);
    }
}
BENCHMARK(BM_SheetPreview)->Unit(benchmark::kMillisecond);

void BM_FloorSplitAndPlainTable(benchmark::State& state)
{
    const std::string& text = Payroll();
    for (auto _ : state) {
        std::vector<std::vector<std::string>> rows;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            std::vector<std::string> cells;
            for (std::size_t cell = start; cell <= end;) {
                const std::size_t tab = std::min(text.find('\t', cell), end);
                cells.emplace_back(text, cell, tab - cell);
                cell = tab + 1;
            }
            rows.push_back(std::move(cells));
            start = end + 2;
        }
        QTableWidget table(PreviewRows, 7);
        for (int row = 0; row < PreviewRows; ++row)
            for (std::size_t column = 0; column < rows[static_cast<std::size_t>(row)].size(); ++column)
                table.setItem(
                    row, static_cast<int>(column),
                    new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(row)][column])));
        table.resizeColumnsToContents();
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FloorSplitAndPlainTable)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunBenchmarksWithRatios(argc, argv, {{"BM_SheetPreview", "BM_FloorSplitAndPlainTable", 20e6}});
}
