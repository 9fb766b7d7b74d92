// A 1000-row payroll sheet in Shift-JIS read as a sheet, whole (decoded,
// cut into cells, columns chosen, every row taken), against a floor that
// cuts the same bytes into lines and cells plainly and copies each cell. The
// ratio and the goal are printed after the runs.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchFiles.h"
#include "bench/RatioReporter.h"
#include "sheet/SheetReader.h"

namespace {

const std::string& SheetBytes()
{
    static const std::string Bytes = [] {
        std::string text;
        for (const std::string& line : MakePayrollSheet(MaxRows).Lines) text += line + "\r\n";
        return text;
    }();
    return Bytes;
}

void BM_FloorSplitLinesAndCells(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::vector<std::string>> rows;
        std::string_view rest = SheetBytes();
        while (!rest.empty()) {
            const std::size_t end = rest.find("\r\n");
            std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
            std::vector<std::string>& cells = rows.emplace_back();
            for (std::size_t comma; (comma = line.find(',')) != std::string_view::npos; line.remove_prefix(comma + 1))
                cells.emplace_back(line.substr(0, comma));
            cells.emplace_back(line);
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_FloorSplitLinesAndCells)->Unit(benchmark::kMicrosecond);

void BM_ReadSheet1000Rows(benchmark::State& state)
{
    const std::int64_t total = MakePayrollSheet(MaxRows).Total;
    for (auto _ : state) {
        const SheetResult r = ReadSheetText(DecodeSheetBytes(SheetBytes()), {});
        if (r.NewRows.size() != MaxRows || r.Total != total) state.SkipWithError("the sheet was misread");
    }
}
BENCHMARK(BM_ReadSheet1000Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, {{"BM_ReadSheet1000Rows", "BM_FloorSplitLinesAndCells", 20e6}});
}
