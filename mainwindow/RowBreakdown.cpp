/*
 * Turns amounts into text by denomination: one row as a readable sum, or all rows as a
 * tab-separated table with a heading line. Both take the same ten denominations and pass their
 * counts through in that order.
 */
#include "mainwindow/RowBreakdown.h"

#include "common/RQ_Kyotu.h"
#include "rtl/NumFormat.h"

namespace {

// Code page 932 bytes of the texts the breakdown shows.
constexpr const char* Times = "\x81\x7e";           // ×
constexpr const char* Remainder = "\x97\x5d";       // 余
constexpr const char* AmountHeader = "\x8b\xe0\x8a\x7a";  // 金額

}  // namespace

std::string RowBreakdownText(const std::string& Row, const std::array<DenomEntry, 10>& Denoms)
{
    const BreakdownResult r = BreakdownAmounts({Row}, Denoms);
    std::string text = r.TotalText;
    // The equals sign goes before the first part, a plus before the others: counts 1, 0 and 2 give
    // total = a×1 + c×2. A remainder joins in the same way, after an equals sign if all counts are
    // zero.
    const char* separator = " = ";
    for (std::size_t k = 0; k < Denoms.size(); ++k) {
        if (r.Counts[k] == 0) continue;
        text += separator + rtl::Trim(Denoms[k].CaptionText) + Times + r.CountTexts[k];
        separator = " + ";
    }
    if (r.Remainder != rtl::Currency()) text += separator + std::string(Remainder) + " " + r.RemainderText;
    return text;
}

std::string BreakdownTableText(const std::vector<std::string>& Rows, const std::array<DenomEntry, 10>& Denoms)
{
    std::string text = AmountHeader;
    for (const DenomEntry& d : Denoms) text += '\t' + d.CaptionText;
    text += '\t' + std::string(Remainder) + "\r\n";
    const RowPayer payer(Denoms);
    for (const std::string& row : Rows) {
        std::array<std::int64_t, 10> counts{};
        const RowPayment paid = payer.Pay(row, counts);
        text += ExtractIntDigits(row);
        // Zero counts are written too, so that each line has the heading's twelve columns.
        for (const std::int64_t count : counts) {
            text += '\t';
            text += rtl::FormatInt(count, false);
        }
        text += '\t';
        text += rtl::FormatInt(paid.Remainder, false);
        text += "\r\n";
    }
    return text;
}
