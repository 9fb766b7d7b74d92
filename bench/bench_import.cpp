// File import inside the process: a big file of amounts must stop after the
// rows that fit, and a big file without amounts is read whole.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"

namespace {

// The big files, made once for all the cases that use them.
struct BigFiles {
    TempFolder folder;
    std::filesystem::path amounts = folder.Path() / "amounts.csv";
    std::filesystem::path noAmounts = folder.Path() / "no_amounts.csv";
    BigFiles()
    {
        WriteRepeatedLines(amounts, AmountLines(), BigFileBytes);
        WriteRepeatedLines(noAmounts, NoAmountLines(), BigFileBytes);
    }
};

const BigFiles& Files()
{
    static const BigFiles files;
    return files;
}

void BM_ImportFullListFromBigAmountFile(benchmark::State& state)
{
    const std::string path = Files().amounts.string();
    for (auto _ : state) {
        const ImportResult r = ImportRowsFromFile(path, MaxRows);
        if (r.NewRows.size() != MaxRows) state.SkipWithError("the list was not filled");
    }
}
BENCHMARK(BM_ImportFullListFromBigAmountFile)->Unit(benchmark::kMillisecond);

void BM_ImportBigFileWithoutAmounts(benchmark::State& state)
{
    const std::string path = Files().noAmounts.string();
    for (auto _ : state) {
        const ImportResult r = ImportRowsFromFile(path, MaxRows);
        if (!r.NewRows.empty()) state.SkipWithError("rows from a file without amounts");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigFileBytes));
}
BENCHMARK(BM_ImportBigFileWithoutAmounts)->Unit(benchmark::kMillisecond);

}  // namespace
