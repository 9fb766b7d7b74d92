/*
 * Pays a list of amount rows in the denominations in use and turns the result into display texts
 * and figures, ready to draw page by page. MakeKinshuSheet goes through the rows once, keeping
 * each row's pieces and adding them to running totals. From those totals it fills the total line
 * and then the bank lines, splitting each count into packs and loose pieces. The pages are laid
 * out last, since the room the bank summary needs depends on how many bank lines came out.
 */
#include "core/KinshuSheet.h"

#include <algorithm>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"
#include "rtl/NumFormat.h"

namespace {

std::string Grouped(std::int64_t value) { return rtl::FormatInt(value, true); }

std::string Plain(std::int64_t value) { return rtl::FormatInt(value, false); }

// A count as the table shows it: blank for 0, so that the pieces stand out.
std::string CountCell(std::int64_t count) { return count == 0 ? std::string() : Plain(count); }

std::string RemainderCell(std::int64_t remainder) { return remainder == 0 ? std::string() : Grouped(remainder); }

// Rows fill pages of SheetRowsPerPage, the last one followed by the 合計
// line; 準備する現金 goes under it when it fits, else on a page of its own.
std::vector<SheetPage> LayOutPages(std::size_t rows, int bankLines)
{
    const std::size_t perPage = SheetRowsPerPage;
    // Rounds up, so 120 rows give 3 pages of 50, 50 and 20. An empty list still gets one page with
    // no rows, which last below relies on and which carries the total line.
    const std::size_t rowPages = std::max<std::size_t>(1, (rows + perPage - 1) / perPage);
    std::vector<SheetPage> pages;
    for (std::size_t p = 0; p < rowPages; ++p) {
        SheetPage page;
        page.FirstRow = p * perPage;
        page.RowCount = std::min(perPage, rows - page.FirstRow);
        pages.push_back(page);
    }
    SheetPage& last = pages.back();
    last.TotalLine = true;
    // With four bank lines the summary takes 9 lines, so it fits under a last page of up to 41
    // rows; with 42 it moves to its own page.
    if (static_cast<int>(last.RowCount) + bankLines <= SheetRowsPerPage) {
        last.BankSummary = true;
    } else {
        // The extra page holds no rows: its FirstRow is one past the last row and its RowCount
        // stays 0. The push_back may move the pages, so last must not be used after it.
        SheetPage summary;
        summary.FirstRow = rows;
        summary.BankSummary = true;
        pages.push_back(summary);
    }
    return pages;
}

}  // namespace

// The value picks the pack size: 130 pieces of 1000 or more make 1 bundle and 30 loose, while 130
// pieces of a smaller value make 2 rolls and 30 loose.
Packing PackPieces(std::int64_t value, std::int64_t count)
{
    Packing packed;
    packed.Notes = value >= SmallestNote;
    const std::int64_t perPack = packed.Notes ? NotesPerBundle : CoinsPerRoll;
    packed.Packs = count / perPack;
    packed.Loose = count % perPack;
    return packed;
}

Utf8Text PackingText(const Packing& packed)
{
    const std::string packs = packed.Notes ? "束 " + Plain(packed.Packs) : "棒金 " + Plain(packed.Packs) + "本";
    return packs + "・バラ " + Plain(packed.Loose);
}

Utf8Text DenominationSummaryText(const DenomValue& denom, std::int64_t count)
{
    const std::int64_t yen = denom.Yen;
    return Plain(yen) + "円 × " + Plain(count) + "枚 = " + Grouped(yen * count) + "円（" +
           PackingText(PackPieces(yen, count)) + "）";
}

// Counts the lines already in sheet.Bank, so the result is right only once the bank lines have
// been filled in.
int BankSummaryLines(const KinshuSheet& sheet) { return static_cast<int>(sheet.Bank.size()) + 5; }

KinshuSheet MakeKinshuSheet(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names,
                            const DenomSet& Denoms, const std::tm& date)
{
    KinshuSheet sheet;
    sheet.DateText = rtl::FormatDateTime("YYYY/MM/DD", date);
    std::vector<std::size_t> columns;
    // columns maps a shown column to its denomination index. With index 2 not in use it holds 0,
    // 1, 3 and so on, so Counts[2] of a line belongs to index 3, while Pieces keeps all ten
    // places.
    for (std::size_t k = 0; k < Denoms.size(); ++k) {
        sheet.DenomValues[k] = Denoms[k].Yen;
        const std::string value = Plain(sheet.DenomValues[k]);
        if (Denoms[k].InUse) {
            columns.push_back(k);
            sheet.DenomColumns.push_back(value);
        } else {
            sheet.UnusedDenoms.push_back(value);
        }
    }

    const RowPayer payer(Denoms);
    std::array<std::int64_t, 10> totalCounts{};
    std::int64_t total = 0, remainder = 0;
    sheet.Lines.reserve(Rows.size());
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        std::array<std::int64_t, 10> counts{};
        const RowPayment paid = payer.Pay(Rows[i], counts);
        SheetLine line;
        line.Number = Plain(static_cast<std::int64_t>(i + 1));
        if (i < names.size()) line.Name = names[i];
        line.Amount = Grouped(paid.Amount);
        for (const std::size_t k : columns) line.Counts.push_back(CountCell(counts[k]));
        line.Remainder = RemainderCell(paid.Remainder);
        line.AmountYen = paid.Amount;
        line.RemainderYen = paid.Remainder;
        line.Pieces = counts;
        // Both flags stay set once one row sets them. The name is read here before the line is
        // moved into the sheet on the way out.
        sheet.ShowsNames = sheet.ShowsNames || !line.Name.empty();
        sheet.ShowsRemainder = sheet.ShowsRemainder || paid.Remainder != 0;
        sheet.Lines.push_back(std::move(line));
        for (std::size_t k = 0; k < counts.size(); ++k) totalCounts[k] += counts[k];
        total += paid.Amount;
        remainder += paid.Remainder;
    }

    sheet.DenomIndices = columns;
    sheet.TotalPieces = totalCounts;
    sheet.Total.AmountYen = total;
    sheet.Total.RemainderYen = remainder;
    sheet.Total.Pieces = totalCounts;
    sheet.Total.Amount = Grouped(total);
    for (const std::size_t k : columns) sheet.Total.Counts.push_back(CountCell(totalCounts[k]));
    sheet.Total.Remainder = RemainderCell(remainder);

    std::int64_t notes = 0, coins = 0, bankAmount = 0;
    for (const std::size_t k : columns) {
        const std::int64_t count = totalCounts[k];
        // A denomination without pieces gets no bank line, which also leaves more room for the
        // summary on the last page.
        if (count == 0) continue;
        const std::int64_t value = Denoms[k].Yen;
        const Packing packed = PackPieces(value, count);
        sheet.Bank.push_back({Plain(value), Plain(count), Grouped(value * count), PackingText(packed)});
        (packed.Notes ? notes : coins) += count;
        bankAmount += value * count;
    }
    sheet.NotePieces = Plain(notes);
    sheet.CoinPieces = Plain(coins);
    sheet.AllPieces = Plain(notes + coins);
    sheet.BankAmount = Grouped(bankAmount);
    // Unlike the total line's remainder cell, which is blank for 0, this text is written even when
    // nothing is left.
    sheet.TotalRemainder = Grouped(remainder);
    sheet.Pages = LayOutPages(Rows.size(), BankSummaryLines(sheet));
    return sheet;
}
