// The breakdown of a full list against a floor that only reads the rows back
// as numbers: the breakdown should cost at most a few times the reading.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>

#include "common/RQ_Kyotu.h"
#include "core/Breakdown.h"

namespace {

// A full list of nine-digit amounts, the same on every run.
const std::vector<std::string>& NineDigitRows()
{
    static const std::vector<std::string> Rows = [] {
        std::mt19937_64 random(20240131);
        std::uniform_int_distribution<std::int64_t> amount(100000000, 999999999);
        std::vector<std::string> made;
        made.reserve(MaxRows);
        for (int i = 0; i < MaxRows; ++i) made.push_back(MakeAmountRow(rtl::Currency::FromRaw(amount(random) * 10000)));
        return made;
    }();
    return Rows;
}

std::array<DenomEntry, 10> AllDenominations()
{
    std::array<DenomEntry, 10> denoms = InitialDenominations();
    for (DenomEntry& d : denoms) d.InUse = true;
    return denoms;
}

void BM_ParseRowsFloor(benchmark::State& state)
{
    const auto& rows = NineDigitRows();
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& row : rows) {
            const std::string digits = ExtractIntDigits(row);
            std::int64_t amount = 0;
            std::from_chars(digits.data(), digits.data() + digits.size(), amount);
            sum += amount;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_ParseRowsFloor)->Unit(benchmark::kMicrosecond);

void BM_BreakdownAmounts(benchmark::State& state)
{
    const auto& rows = NineDigitRows();
    const auto denoms = AllDenominations();
    for (auto _ : state) benchmark::DoNotOptimize(BreakdownAmounts(rows, denoms));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
}
BENCHMARK(BM_BreakdownAmounts)->Unit(benchmark::kMicrosecond);

}  // namespace
