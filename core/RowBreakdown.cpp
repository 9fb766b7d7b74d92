/*
 * Turns rows of amounts into text that shows how each is paid in denominations: a one-line sum for
 * a single row, or a TAB-separated table for many. The sum takes its figures from
 * BreakdownAmounts, while both tables come from TableText, which pays row by row through one
 * RowPayer.
 */
#include "core/RowBreakdown.h"

#include <algorithm>

#include "common/RQ_Kyotu.h"

namespace {

// Code page 932 bytes of the texts the breakdown shows.
constexpr const char* Times = "\x81\x7e";      // ×
constexpr const char* Remainder = "\x97\x5d";  // 余

// The headings of the per-row table in the encoding of its text.
struct TableHeadings {
    const char* Name;
    const char* Amount;
    const char* Remainder;
};
constexpr TableHeadings Cp932Headings = {nullptr, "\x8b\xe0\x8a\x7a", Remainder};  // 金額 余; never named
constexpr TableHeadings Utf8Headings = {"\xe5\x90\x8d\xe5\x89\x8d", "\xe9\x87\x91\xe9\xa1\x8d", "\xe4\xbd\x99"};

// The per-row table; a first column of names when names holds any.
std::string TableText(const std::vector<std::string>& Rows, const std::vector<std::string>* names,
                      const DenomSet& Denoms, const TableHeadings& headings)
{
    // One non-empty name is enough for the column. A null list or only empty names give a table
    // without it, so the null Name of Cp932Headings never reaches std::string.
    const bool named =
        names && std::any_of(names->begin(), names->end(), [](const std::string& n) { return !n.empty(); });
    std::string text = named ? std::string(headings.Name) + '\t' + headings.Amount : headings.Amount;
    for (const DenomValue& d : Denoms) text += '\t' + DenomCaption(d.Yen);
    text += '\t' + std::string(headings.Remainder) + "\r\n";
    const RowPayer payer(Denoms);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        std::array<std::int64_t, 10> counts{};
        const RowPayment paid = payer.Pay(Rows[i], counts);
        if (named) {
            // A names list shorter than Rows leaves the cell empty; the TAB still follows, so the
            // figures stay under their headings.
            if (i < names->size()) text += (*names)[i];
            text += '\t';
        }
        // The row's raw bytes are not copied, only its digits, so code page 932 rows can stand
        // beside UTF-8 names.
        text += ExtractIntDigits(Rows[i]);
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

}  // namespace

Cp932Text RowBreakdownText(const Cp932Text& row, const DenomSet& Denoms)
{
    const BreakdownResult r = BreakdownAmounts({row}, Denoms);
    std::string text = r.TotalText;
    // Becomes " + " once a denomination is written. If none is, the remainder follows " = "
    // directly, as in "3 = 余 3", and a row of 0 stays a bare total.
    const char* separator = " = ";
    for (std::size_t k = 0; k < Denoms.size(); ++k) {
        if (r.Counts[k] == 0) continue;
        text += separator + rtl::FormatInt(Denoms[k].Yen, false) + Times + r.CountTexts[k];
        separator = " + ";
    }
    if (r.Remainder != rtl::Currency()) text += separator + std::string(Remainder) + " " + r.RemainderText;
    return text;
}

Cp932Text BreakdownTableText(const std::vector<Cp932Text>& Rows, const DenomSet& Denoms)
{
    return TableText(Rows, nullptr, Denoms, Cp932Headings);
}

Utf8Text NamedBreakdownTableText(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names,
                                 const DenomSet& Denoms)
{
    return TableText(Rows, &names, Denoms, Utf8Headings);
}
