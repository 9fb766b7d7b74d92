#pragma once
// The breakdown: how many pieces of each denomination in use pay the rows of
// the amount list, their total and what is left unpaid; and the list row of
// an amount.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Currency.h"

constexpr int MaxRows = 1000;  // the most rows the amount list takes
constexpr int RowWidth = 15;   // width of an amount row, spaces in front

struct DenomEntry {
    std::string CaptionText;  // the denomination, right-aligned with spaces
    bool InUse = true;
};

struct BreakdownResult {
    std::array<std::int64_t, 10> Counts{};
    rtl::Currency Total, Remainder;
    std::array<std::string, 10> CountTexts;
    std::string TotalText, RemainderText;
};

// How one row is paid, besides its pieces.
struct RowPayment {
    std::int64_t Amount = 0;     // what the row reads as
    std::int64_t Remainder = 0;  // what the denominations in use leave unpaid
};

// Pays rows greedily with the denominations in use, largest first, taking as
// many pieces of each as fit. The captions are read once, when it is made.
class RowPayer {
public:
    explicit RowPayer(const std::array<DenomEntry, 10>& Denoms);
    // Pays Row and adds its pieces of each denomination to Counts. A row is
    // read through ExtractIntDigits; a row without any digit is 0.
    RowPayment Pay(std::string_view Row, std::array<std::int64_t, 10>& Counts) const;

private:
    std::array<std::int64_t, 10> values_{};   // 0 for a denomination not in use
    std::array<std::uint32_t, 10> narrow_{};  // the same, when every value fits 32 bits
    bool narrowValues_ = false;
};

// The denominations as the window starts: the ten captions, every one in use
// but 2000.
std::array<DenomEntry, 10> InitialDenominations();

// Pays every row as RowPayer does and sums the piece counts, the amounts and
// what is left unpaid.
BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const std::array<DenomEntry, 10>& Denoms);

// The list row of an amount: ",#0" (whole, half to even) right-justified to 15.
std::string MakeAmountRow(rtl::Currency Amount);
