// The breakdown: every row paid greedily with the denominations in use.
#include "core/Breakdown.h"

#include <algorithm>
#include <cstdint>

#include "common/RQ_Kyotu.h"

namespace {

std::int64_t WholeAmount(rtl::Currency c) { return c.Raw() / 10000; }

constexpr int DigitsThatFit32Bits = 9;
constexpr int DenomCaptionWidth = 5;  // "10000"

// Pays amount with as many pieces of each value as fit, largest first, adds
// the pieces to counts and returns what is left. Values of 0 are skipped.
// Callers pick the narrowest Int that holds the amount and the values: a
// 32-bit division is much cheaper than a 64-bit one.
template <class Int>
Int PayGreedily(Int amount, const std::array<Int, 10>& values, std::array<std::int64_t, 10>& counts)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k] == 0) continue;
        const Int count = amount / values[k];
        counts[k] += static_cast<std::int64_t>(count);
        amount -= count * values[k];
    }
    return amount;
}

}  // namespace

DenomValue::DenomValue(const DenomEntry& caption)
    : Yen(WholeAmount(rtl::StrToCurr(caption.CaptionText))),
      InUse(caption.InUse)
{}

DenomSet::DenomSet(const std::array<DenomEntry, 10>& Captions) { std::copy(Captions.begin(), Captions.end(), begin()); }

std::string DenomCaption(std::int64_t yen) { return RightJustify(DenomCaptionWidth, rtl::FormatInt(yen, false)); }

// The list's rows hold at most nine digits and are read here without a
// detour through text; a longer digit string takes the general road, which
// also reports a value beyond the range of Currency.
std::int64_t RowAmount(std::string_view row)
{
    std::uint32_t value = 0;
    int digits = 0;
    for (const char c : row) {
        if (c == '.') break;
        if (c < '0' || c > '9') continue;
        if (++digits > DigitsThatFit32Bits) return WholeAmount(rtl::StrToCurr(ExtractIntDigits(row)));
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

RowPayer::RowPayer(const DenomSet& Denoms)
{
    for (std::size_t k = 0; k < Denoms.size(); ++k)
        if (Denoms[k].InUse) values_[k] = Denoms[k].Yen;
    narrowValues_ =
        std::all_of(values_.begin(), values_.end(), [](std::int64_t v) { return v >= 0 && v <= UINT32_MAX; });
    if (narrowValues_) std::copy(values_.begin(), values_.end(), narrow_.begin());
}

RowPayment RowPayer::Pay(std::string_view row, std::array<std::int64_t, 10>& counts) const
{
    RowPayment paid;
    paid.Amount = RowAmount(row);
    paid.Remainder = narrowValues_ && paid.Amount <= UINT32_MAX
                         ? PayGreedily<std::uint32_t>(static_cast<std::uint32_t>(paid.Amount), narrow_, counts)
                         : PayGreedily<std::int64_t>(paid.Amount, values_, counts);
    return paid;
}

std::array<DenomEntry, 10> InitialDenominations()
{
    return {{{"10000", true},
             {" 5000", true},
             {" 2000", false},
             {" 1000", true},
             {"  500", true},
             {"  100", true},
             {"   50", true},
             {"   10", true},
             {"    5", true},
             {"    1", true}}};
}

BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const std::array<DenomEntry, 10>& Denoms)
{
    return BreakdownAmounts(Rows, DenomSet(Denoms));
}

BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const DenomSet& Denoms)
{
    const RowPayer payer(Denoms);
    BreakdownResult result;
    std::int64_t total = 0, remainder = 0;
    for (const std::string& row : Rows) {
        const RowPayment paid = payer.Pay(row, result.Counts);
        total += paid.Amount;
        remainder += paid.Remainder;
    }
    result.Total = rtl::Currency::FromRaw(total * 10000);
    result.Remainder = rtl::Currency::FromRaw(remainder * 10000);
    for (std::size_t k = 0; k < result.Counts.size(); ++k)
        result.CountTexts[k] = rtl::FormatInt(result.Counts[k], false);
    result.TotalText = rtl::FormatCurr(",#0", result.Total);
    result.RemainderText = rtl::FormatCurr(",#0", result.Remainder);
    return result;
}

std::string MakeAmountRow(rtl::Currency Amount) { return RightJustify(RowWidth, rtl::FormatCurr(",#0", Amount)); }
