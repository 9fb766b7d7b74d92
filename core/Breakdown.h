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

// A denomination as the breakdown pays with it: its value and whether it is
// in use. Made from a check box's caption (DenomEntry) by the constructor,
// the one place where a caption is read as a number; it is implicit, so that
// captions go wherever these are taken. Throws rtl::EConvertError for a
// caption that is no number.
struct DenomValue {
    std::int64_t Yen = 0;
    bool InUse = true;

    DenomValue() = default;
    DenomValue(std::int64_t yen, bool inUse)
        : Yen(yen),
          InUse(inUse)
    {}
    DenomValue(const DenomEntry& caption);  // NOLINT(google-explicit-constructor)
};

// The ten denominations, 10000 down to 1, as numbers; made from the ten
// captions as DenomValue is made from one.
class DenomSet : public std::array<DenomValue, 10> {
public:
    DenomSet() = default;
    DenomSet(const std::array<DenomEntry, 10>& Captions);  // NOLINT(google-explicit-constructor)
};

// A denomination's caption as the check boxes show it: right-aligned with
// spaces to the width of "10000".
std::string DenomCaption(std::int64_t yen);

// A list row's amount: its digits before the first "." as a whole number, 0
// for a row without any; a sign or other text around them is passed over.
// The one place where a row's text is read as an amount.
std::int64_t RowAmount(std::string_view row);

// How one row is paid, besides its pieces.
struct RowPayment {
    std::int64_t Amount = 0;     // RowAmount of the row
    std::int64_t Remainder = 0;  // what the denominations in use leave unpaid
};

// Pays rows greedily with the denominations in use, largest first, taking as
// many pieces of each as fit.
class RowPayer {
public:
    explicit RowPayer(const DenomSet& Denoms);
    // Pays row and adds its pieces of each denomination to counts.
    RowPayment Pay(std::string_view row, std::array<std::int64_t, 10>& counts) const;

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
BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const DenomSet& Denoms);

// The list row of an amount: ",#0" (whole, half to even) right-justified to 15.
std::string MakeAmountRow(rtl::Currency Amount);
