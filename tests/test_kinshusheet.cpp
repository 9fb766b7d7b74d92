/*
 * Checks how counts of notes and coins are split into packs and worded, and how row texts become a
 * printable sheet with lines, a total, a bank summary and pages. Each sheet test calls
 * MakeKinshuSheet with rows, names, denominations and a date and then reads the fields of the
 * result, so no window or painter takes part. Most expected values are written out, but the total
 * line is also compared with what BreakdownAmounts gives for the same rows. The denominations
 * start from InitialDenominations, where index 2, the 2000, is out of use.
 */
#include <gtest/gtest.h>

#include "core/KinshuSheet.h"
#include "tests/worked_example.h"

namespace {

// The worked example's two amounts, taken in turn.
std::vector<std::string> Amounts(std::size_t count)
{
    std::vector<std::string> rows;
    // From two rows on both amounts are present, so each of the nine denominations in use is paid
    // out at least once.
    for (std::size_t i = 0; i < count; ++i) rows.push_back(WorkedRows[i % 2]);
    return rows;
}

using Cells = std::vector<std::string>;

}  // namespace

TEST(PackPieces, NotesInBundlesOfAHundredCoinsInRollsOfFifty)
{
    const struct {
        // The same count is divided by 100 for notes and by 50 for coins: 51 notes are 0 bundles
        // and 51 loose, while 51 coins are 1 roll and 1 loose.
        std::int64_t Count, Bundles, LooseNotes, Rolls, LooseCoins;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {49, 0, 49, 0, 49},
        {50, 0, 50, 1, 0},
        {51, 0, 51, 1, 1},
        {100, 1, 0, 2, 0},
        {1000000, 10000, 0, 20000, 0},
        {1000049, 10000, 49, 20000, 49},
    };
    for (const auto& c : cases) {
        for (const std::int64_t note : {10000, 5000, 2000, 1000}) {
            const Packing p = PackPieces(note, c.Count);
            EXPECT_TRUE(p.Notes);
            EXPECT_EQ(p.Packs, c.Bundles) << note << " x " << c.Count;
            EXPECT_EQ(p.Loose, c.LooseNotes) << note << " x " << c.Count;
        }
        for (const std::int64_t coin : {500, 100, 50, 10, 5, 1}) {
            const Packing p = PackPieces(coin, c.Count);
            EXPECT_FALSE(p.Notes);
            EXPECT_EQ(p.Packs, c.Rolls) << coin << " x " << c.Count;
            EXPECT_EQ(p.Loose, c.LooseCoins) << coin << " x " << c.Count;
        }
    }
}

TEST(DenominationSummaryText, PiecesWorthAndPacking)
{
    const auto denoms = InitialDenominations();
    // The indices run from the largest denomination down: 0 is the 10000, 2 the 2000, 3 the 1000
    // and 5 the 100.
    EXPECT_EQ(DenominationSummaryText(denoms[3], 53), "1000円 × 53枚 = 53,000円（束 0・バラ 53）");
    EXPECT_EQ(DenominationSummaryText(denoms[5], 130), "100円 × 130枚 = 13,000円（棒金 2本・バラ 30）");
    // A thousand rows of 999,999,999 need this many 10000 notes, 99,999 each. The worth no longer
    // fits 32 bits.
    EXPECT_EQ(DenominationSummaryText(denoms[0], 99999000),
              "10000円 × 99999000枚 = 999,990,000,000円（束 999990・バラ 0）");
    EXPECT_EQ(DenominationSummaryText(denoms[2], 0), "2000円 × 0枚 = 0円（束 0・バラ 0）");
}

TEST(KinshuSheet, WorkedExampleLinesTotalAndBankSummary)
{
    const KinshuSheet sheet = MakeKinshuSheet(WorkedRows, {"山田 太郎", ""}, InitialDenominations(), Day(2024, 5, 6));
    EXPECT_EQ(sheet.DateText, "2024/05/06");
    EXPECT_EQ(sheet.UnusedDenoms, Cells{"2000"});
    // A denomination out of use gets no column, so each Counts below has nine cells that line up
    // with DenomColumns, not with the ten denominations.
    EXPECT_EQ(sheet.DenomColumns, (Cells{"10000", "5000", "1000", "500", "100", "50", "10", "5", "1"}));
    EXPECT_TRUE(sheet.ShowsNames);
    EXPECT_FALSE(sheet.ShowsRemainder);

    ASSERT_EQ(sheet.Lines.size(), 2u);
    EXPECT_EQ(sheet.Lines[0].Number, "1");
    EXPECT_EQ(sheet.Lines[0].Name, "山田 太郎");
    EXPECT_EQ(sheet.Lines[0].Amount, "12,345");
    // 12,345 is 1×10000, 2×1000, 3×100, 4×10 and 1×5. A count of zero is an empty cell, not "0".
    EXPECT_EQ(sheet.Lines[0].Counts, (Cells{"1", "", "2", "", "3", "", "4", "1", ""}));
    EXPECT_EQ(sheet.Lines[0].Remainder, "");
    EXPECT_EQ(sheet.Lines[1].Name, "");
    EXPECT_EQ(sheet.Lines[1].Counts, (Cells{"", "1", "3", "1", "2", "1", "1", "1", "3"}));

    EXPECT_EQ(sheet.Total.Amount, "21,113");
    EXPECT_EQ(sheet.Total.Counts, (Cells{"1", "1", "5", "1", "5", "1", "5", "2", "3"}));
    EXPECT_EQ(sheet.Total.Remainder, "");

    const std::vector<std::vector<std::string>> bank = {
        {"10000", "1", "10,000", "束 0・バラ 1"}, {"5000", "1", "5,000", "束 0・バラ 1"},
        {"1000", "5", "5,000", "束 0・バラ 5"},   {"500", "1", "500", "棒金 0本・バラ 1"},
        {"100", "5", "500", "棒金 0本・バラ 5"},  {"50", "1", "50", "棒金 0本・バラ 1"},
        {"10", "5", "50", "棒金 0本・バラ 5"},    {"5", "2", "10", "棒金 0本・バラ 2"},
        {"1", "3", "3", "棒金 0本・バラ 3"},
    };
    ASSERT_EQ(sheet.Bank.size(), bank.size());
    for (std::size_t i = 0; i < bank.size(); ++i) {
        const BankLine& b = sheet.Bank[i];
        EXPECT_EQ((Cells{b.Denomination, b.Count, b.Amount, b.Packing}), bank[i]);
    }
    // Notes are 1 + 1 + 5 = 7 pieces and coins 1 + 5 + 1 + 5 + 2 + 3 = 17.
    EXPECT_EQ(sheet.NotePieces, "7");
    EXPECT_EQ(sheet.CoinPieces, "17");
    EXPECT_EQ(sheet.AllPieces, "24");
    EXPECT_EQ(sheet.BankAmount, "21,113");
    // Here a zero remainder reads "0", whereas the lines and the total line leave it empty.
    EXPECT_EQ(sheet.TotalRemainder, "0");
}

TEST(KinshuSheet, TheTotalLineHoldsTheBreakdownsCountsAndTheRemainder)
{
    auto denoms = InitialDenominations();
    denoms[9].InUse = false;  // "    1" off: 8,768 leaves 3
    const std::vector<std::string> rows = {"    999,999,999", "         12,345", "          8,768", "              0"};
    const KinshuSheet sheet = MakeKinshuSheet(rows, {}, denoms, Day(2024, 12, 31));
    const BreakdownResult panels = BreakdownAmounts(rows, denoms);

    // Puts the panels' ten counts into the sheet's form: denominations out of use are skipped and
    // zeros become empty cells.
    Cells shown;
    for (std::size_t k = 0; k < 10; ++k)
        if (denoms[k].InUse) shown.push_back(panels.Counts[k] == 0 ? "" : panels.CountTexts[k]);
    EXPECT_EQ(sheet.Total.Counts, shown);
    EXPECT_EQ(sheet.Total.Amount, panels.TotalText);
    EXPECT_EQ(sheet.Total.Remainder, "7");  // 999,999,999 leaves 4
    EXPECT_EQ(sheet.TotalRemainder, "7");
    // The rows add up to 1,000,021,112; the bank hands out that less the remainder of 7.
    EXPECT_EQ(sheet.BankAmount, "1,000,021,105");
    EXPECT_EQ(sheet.UnusedDenoms, (Cells{"2000", "1"}));
    EXPECT_EQ(sheet.DenomColumns.size(), 8u);
    EXPECT_FALSE(sheet.ShowsNames);
    EXPECT_TRUE(sheet.ShowsRemainder);
    EXPECT_EQ(sheet.Lines[2].Remainder, "3");
    EXPECT_EQ(sheet.Lines[3].Amount, "0");
    EXPECT_EQ(sheet.Lines[3].Counts, Cells(8, ""));
}

TEST(KinshuSheet, EveryColumnAndLineFollowsTheDenominationsInUse)
{
    auto none = InitialDenominations();
    for (auto& d : none) d.InUse = false;
    const KinshuSheet sheet = MakeKinshuSheet({"          1,234"}, {"", ""}, none, Day(2024, 1, 1));
    EXPECT_TRUE(sheet.DenomColumns.empty());
    EXPECT_EQ(sheet.UnusedDenoms.size(), 10u);
    EXPECT_TRUE(sheet.Lines[0].Counts.empty());
    // With no denomination to pay in, the whole amount is left over.
    EXPECT_EQ(sheet.Lines[0].Remainder, "1,234");
    EXPECT_TRUE(sheet.Bank.empty());
    EXPECT_EQ(sheet.AllPieces, "0");
    EXPECT_EQ(sheet.BankAmount, "0");
    EXPECT_EQ(sheet.TotalRemainder, "1,234");

    auto all = InitialDenominations();
    all[2].InUse = true;
    EXPECT_TRUE(MakeKinshuSheet({"          6,000"}, {}, all, Day(2024, 1, 1)).UnusedDenoms.empty());
}

TEST(KinshuSheet, RowsFillPagesOfFiftyAndTheSummaryFollowsWhereItFits)
{
    // From two rows on, nine bank lines: a summary of 14 lines, which fits
    // under at most 36 rows.
    const struct {
        // LastFirst and LastCount describe the last page. When SummaryApart is true that page has
        // no rows, and its FirstRow equals the number of rows: 37 rows give 37 and 0.
        std::size_t Rows, Pages, LastFirst, LastCount;
        bool SummaryApart;
    } cases[] = {
        {0, 1, 0, 0, false},  {1, 1, 0, 1, false},   {36, 1, 0, 36, false},     {37, 2, 37, 0, true},
        {50, 2, 50, 0, true}, {51, 2, 50, 1, false}, {1000, 21, 1000, 0, true},
    };
    for (const auto& c : cases) {
        const KinshuSheet sheet = MakeKinshuSheet(Amounts(c.Rows), {}, InitialDenominations(), Day(2024, 1, 1));
        ASSERT_EQ(sheet.Pages.size(), c.Pages) << c.Rows << " rows";
        // The row the next page must start with; together with the check after the loop it proves
        // that no row is skipped or printed twice.
        std::size_t next = 0;
        for (std::size_t p = 0; p < sheet.Pages.size(); ++p) {
            const SheetPage& page = sheet.Pages[p];
            EXPECT_EQ(page.FirstRow, next) << c.Rows << " rows, page " << p;
            EXPECT_LE(page.RowCount, static_cast<std::size_t>(SheetRowsPerPage));
            next += page.RowCount;
            const bool last = p + 1 == sheet.Pages.size();
            EXPECT_EQ(page.BankSummary, last);
            // The total line stays under the last rows even when the summary moves on: with 50
            // rows it is on page 0 and the summary on page 1.
            EXPECT_EQ(page.TotalLine, c.SummaryApart ? p + 2 == sheet.Pages.size() : last);
            // For 36 rows this is 1 + 36 + 1 + 14 = 52 lines; a 37th row would make 53, so the
            // summary gets its own page.
            const int lines = 1 + static_cast<int>(page.RowCount) + (page.TotalLine ? 1 : 0) +
                              (page.BankSummary ? BankSummaryLines(sheet) : 0);
            EXPECT_LE(lines, SheetLinesPerPage) << c.Rows << " rows, page " << p;
        }
        EXPECT_EQ(next, c.Rows);
        EXPECT_EQ(sheet.Pages.back().FirstRow, c.LastFirst);
        EXPECT_EQ(sheet.Pages.back().RowCount, c.LastCount);
    }
}
