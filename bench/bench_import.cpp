// File import inside the process: a big file of amounts must stop after the
// rows that fit, and a big file without amounts is read whole.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"

namespace {

// The big files, made once for all the cases that use them.
struct BigFiles {
    TempFolder Folder;
    std::filesystem::path Amounts = Folder.Path() / "amounts.csv";
    std::filesystem::path NoAmounts = Folder.Path() / "no_amounts.csv";
    BigFiles()
    {
        WriteRepeatedLines(Amounts, AmountLines(), BigFileBytes);
        WriteRepeatedLines(NoAmounts, NoAmountLines(), BigFileBytes);
    }
};

const BigFiles& Files()
{
    static const BigFiles Files;
    return Files;
}

void BM_ImportFullListFromBigAmountFile(benchmark::State& state)
{
    const std::string path = Files().Amounts.string();
    for (auto _ : state) {
        const ImportResult r = ImportRowsFromFile(path, MaxRows);
        if (r.NewRows.size() != MaxRows) state.SkipWithError("the list was not filled");
    }
}
BENCHMARK(BM_ImportFullListFromBigAmountFile)->Unit(benchmark::kMillisecond);

void BM_ImportBigFileWithoutAmounts(benchmark::State& state)
{
    const std::string path = Files().NoAmounts.string();
    for (auto _ : state) {
        const ImportResult r = ImportRowsFromFile(path, MaxRows);
        if (!r.NewRows.empty()) state.SkipWithError("rows from a file without amounts");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BigFileBytes));
}
BENCHMARK(BM_ImportBigFileWithoutAmounts)->Unit(benchmark::kMillisecond);

}  // namespace
