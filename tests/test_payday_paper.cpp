// The payday's papers without a window: settings, packing with units, the
// sheet laid out on A4 (wrapped names, rows per page, 小計), the bank order
// after what is on hand, the slips' places and the count check.
#include <gtest/gtest.h>

#include <cmath>

#include "core/PaydayPaper.h"
#include "core/RowName.h"
#include "rtl/Currency.h"
#include "rtl/NumFormat.h"
#include "tests/worked_example.h"

namespace {

// Rows of growing amounts, each with a name of the given length in
// full-width characters ("社員1" and so on when 0).
KinshuSheet Sheet(std::size_t rows, std::size_t nameChars = 0)
{
    std::vector<std::string> amounts, names;
    for (std::size_t i = 0; i < rows; ++i) {
        // Raw counts ten-thousandths of a yen, hence the factor 10000: row 0 is 12,345 yen and row
        // 1 is 20,264. The LL keeps the product in 64 bits; row 999 reaches 79,234,260,000, beyond
        // 32 bits.
        amounts.push_back(MakeAmountRow(rtl::Currency::FromRaw((12345 + 7919LL * static_cast<long long>(i)) * 10000)));
        std::string name;
        // nameChars counts characters, not bytes: each one appended adds three bytes of UTF-8.
        for (std::size_t c = 0; c < nameChars; ++c) name += "給";
        names.push_back(nameChars ? name : "社員" + std::to_string(i + 1));
    }
    return MakeKinshuSheet(amounts, names, InitialDenominations(), Day(2026, 12, 1));
}

}  // namespace

// The date is passed in, so the result does not hang on the clock. The title writes the month
// without a leading zero, and the pay date is the given day itself.
TEST(SheetSettings, DefaultsNameTheMonthAndToday)
{
    EXPECT_EQ(DefaultSheetTitle(Day(2026, 12, 1)), "2026年12月分 給与");
    EXPECT_EQ(DefaultSheetTitle(Day(2025, 1, 31)), "2025年1月分 給与");
    const SheetSettings settings = DefaultSheetSettings(Day(2026, 12, 25));
    EXPECT_EQ(settings.Title, "2026年12月分 給与");
    EXPECT_EQ(settings.PayDate, "2026/12/25");
    EXPECT_EQ(settings.Author, "");
}

// Notes are bundled by 100 and coins rolled by 50. So 1250 notes are 12 bundles and 50 loose, and
// 130 coins are 2 rolls and 30 loose. A part that is zero is left out, but no pieces at all still
// gives "0枚".
TEST(PackingWithUnits, BundlesRollsAndLoosePiecesEachWithItsUnit)
{
    const struct {
        std::int64_t Value, Count;
        const char* Text;
    } cases[] = {
        {10000, 1250, "12束・バラ 50枚"},
        {100, 130, "棒金 2本・バラ 30枚"},
        {1000, 53, "バラ 53枚"},
        {5000, 200, "2束"},
        {1, 150, "棒金 3本"},
        {500, 0, "0枚"},
    };
    for (const auto& c : cases) EXPECT_EQ(PackingWithUnits(PackPieces(c.Value, c.Count)), c.Text) << c.Text;
}

// Six half-width characters make 3 ems, and the narrow blank in a name adds half of one. In
// half-width kana the voicing mark is a character of its own, so the last text has four. Halves
// are exact in binary, so plain equality is enough.
TEST(TextEms, HalfWidthCharactersTakeHalfAnEm)
{
    EXPECT_EQ(TextEms(""), 0);
    EXPECT_EQ(TextEms("No. 12"), 3);
    EXPECT_EQ(TextEms("山田 太郎"), 4.5);
    EXPECT_EQ(TextEms("ﾔﾏﾀﾞ"), 2);
}

// In portrait 59 rows fill the 61 lines with the header and the 合計. One row more brings in a 小計 on
// each page, so 1000 rows take 16 pages of 59 and a last one of 56. Landscape works the same way
// with 38 rows: 26 full pages and one of 12.
TEST(SheetPaper, RowsPerPageFollowThePageAndEveryPageHoldsItsLines)
{
    const struct {
        bool Landscape;
        std::size_t Rows, Pages;
    } cases[] = {
        // Portrait has 61 table lines, landscape 40: a sheet of one page
        // holds the header, the rows and the 合計; more pages each keep a
        // line for the 小計.
        {false, 0, 1}, {false, 59, 1}, {false, 60, 2},   {false, 1000, 17},
        {true, 38, 1}, {true, 39, 2},  {true, 1000, 27},
    };
    for (const auto& c : cases) {
        const KinshuSheet sheet = Sheet(c.Rows);
        const SheetPaper paper = LayOutSheetPaper(sheet, A4Area(c.Landscape));
        const std::string label = std::to_string(c.Rows) + (c.Landscape ? " landscape" : " portrait");
        EXPECT_EQ(paper.LinesPerPage, c.Landscape ? 40 : 61) << label;
        // Asserted, since the checks below take the last page from the size of the list.
        ASSERT_EQ(paper.Pages.size(), c.Pages) << label;
        // Carries the first row expected on the next page, so a gap or a row printed twice shows
        // up at once, and its final value must be the number of rows.
        std::size_t next = 0;
        for (std::size_t p = 0; p < paper.Pages.size(); ++p) {
            const SheetPage& page = paper.Pages[p];
            EXPECT_EQ(page.FirstRow, next) << label << " page " << p;
            next += page.RowCount;
            EXPECT_EQ(page.TotalLine, p + 1 == paper.Pages.size()) << label << " page " << p;
            EXPECT_EQ(page.SubtotalLine, c.Pages > 1) << label << " page " << p;
            EXPECT_FALSE(page.BankSummary);
            // The 1 is the header line and the two flags add 0 or 1 each. RowCount can stand for
            // lines because these short names take one line per row.
            EXPECT_LE(1 + static_cast<int>(page.RowCount) + page.SubtotalLine + page.TotalLine, paper.LinesPerPage)
                << label << " page " << p;
            // Only the last page may be without rows, when it holds just the closing lines; an
            // empty sheet is the plainest such case.
            EXPECT_TRUE(page.RowCount > 0 || p + 1 == paper.Pages.size()) << label << " page " << p;
        }
        EXPECT_EQ(next, c.Rows) << label;
    }
}

TEST(SheetPaper, LongNamesWrapToTwoLinesOfNoLessThanSevenPointsAndLandscapeIsWider)
{
    const KinshuSheet sheet = Sheet(70, MaxNameChars);
    const std::string name = sheet.Lines[0].Name;
    const SheetPaper portrait = LayOutSheetPaper(sheet, A4Area(false));
    ASSERT_EQ(portrait.Names.size(), 70u);
    const double room = portrait.Columns[1].WidthMm - 2 * CellPaddingMm;
    // Whole characters that fit the cell, times three bytes each, so substr cuts between
    // characters. If 13.7 ems fitted, the first line would take 13 characters, or 39 bytes.
    const auto firstLine = static_cast<std::size_t>(std::floor(room / PointsToMm(TableTypePt))) * 3;  // bytes
    EXPECT_EQ(portrait.Names[0].Lines, (std::vector<std::string>{name.substr(0, firstLine), name.substr(firstLine)}));
    EXPECT_EQ(portrait.Names[0].TypePt, TableTypePt);
    EXPECT_EQ(portrait.RowLines, std::vector<int>(70, 2));
    // The header and the 小計 take 2 of the lines and each row takes two, so 61 lines hold 29 rows;
    // the odd line stays empty.
    EXPECT_EQ(portrait.Pages[0].RowCount, static_cast<std::size_t>((portrait.LinesPerPage - 2) / 2));

    // Landscape: the same type, every column at least as wide; the names fit.
    const SheetPaper landscape = LayOutSheetPaper(sheet, A4Area(true));
    ASSERT_EQ(landscape.Columns.size(), portrait.Columns.size());
    // The small margin turns "greater than" into "at least as wide" despite rounding in the
    // widths.
    for (std::size_t c = 0; c < portrait.Columns.size(); ++c)
        EXPECT_GT(landscape.Columns[c].WidthMm, portrait.Columns[c].WidthMm - 1e-9) << portrait.Columns[c].Header;
    EXPECT_EQ(landscape.Names[0].Lines, std::vector<std::string>{name});
    EXPECT_EQ(landscape.Names[0].TypePt, TableTypePt);
    EXPECT_EQ(landscape.RowLines, std::vector<int>(70, 1));
}

TEST(SheetPaper, EveryNameLineFitsItsCellAndOnlyANameTooLongForTwoLinesIsCut)
{
    bool someCut = false;
    // The paper narrows step by step while its height stays the same, so the name cells go from
    // roomy enough to too small even at the smallest type.
    for (const double width : {186.0, 150.0, 135.0, 125.0}) {
        const KinshuSheet sheet = Sheet(3, MaxNameChars);
        const SheetPaper paper = LayOutSheetPaper(sheet, PaperArea{width, 273});
        const double room = paper.Columns[1].WidthMm - 2 * CellPaddingMm;
        for (std::size_t r = 0; r < 3; ++r) {
            const NameCell& name = paper.Names[r];
            EXPECT_GE(name.TypePt, SmallestNameTypePt) << width;
            for (const std::string& line : name.Lines)
                EXPECT_LE(TextEms(line) * PointsToMm(name.TypePt), room + 1e-9) << width << " " << line;
            // First and last line together give the whole name only when there are exactly two
            // lines. An uncut name on a single line would appear doubled here and fail the check
            // below.
            const std::string joined = name.Lines[0] + name.Lines.back();
            // The ellipsis is three bytes in UTF-8. The size is tested first because it is
            // unsigned, and subtracting 3 from a shorter length would wrap around to a huge
            // position.
            const bool cut = joined.size() >= 3 && joined.compare(joined.size() - 3, 3, "…") == 0;
            EXPECT_TRUE(cut || joined == sheet.Lines[r].Name) << width;
            // Cutting is right exactly when two cell widths are less than the name set in the
            // smallest type; in a wider cell the name has to be whole.
            EXPECT_EQ(cut, 2 * room < TextEms(sheet.Lines[r].Name) * PointsToMm(SmallestNameTypePt)) << width;
            someCut = someCut || cut;
        }
    }
    // Without a width that forces a cut, the checks above would never see one.
    EXPECT_TRUE(someCut);
}

// A 小計 covers the rows of its own page and is not carried over from earlier pages, so adding all
// of them must give the sheet's total, both in yen and piece by piece.
TEST(SheetPaper, TheSubtotalsAddUpTheirRowsAndTogetherTheTotal)
{
    const KinshuSheet sheet = Sheet(1000);
    const SheetPaper paper = LayOutSheetPaper(sheet, A4Area(false));
    ASSERT_GT(paper.Pages.size(), 1u);
    std::int64_t amounts = 0;
    PieceCounts pieces{};
    for (const SheetPage& page : paper.Pages) {
        std::int64_t pageAmount = 0;
        for (std::size_t r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r)
            pageAmount += sheet.Lines[r].AmountYen;
        EXPECT_EQ(page.Subtotal.AmountYen, pageAmount);
        EXPECT_EQ(page.Subtotal.Amount, rtl::FormatInt(pageAmount, true));
        EXPECT_EQ(page.Subtotal.Counts.size(), sheet.DenomColumns.size());
        amounts += page.Subtotal.AmountYen;
        for (std::size_t k = 0; k < pieces.size(); ++k) pieces[k] += page.Subtotal.Pieces[k];
    }
    EXPECT_EQ(amounts, sheet.Total.AmountYen);
    EXPECT_EQ(pieces, sheet.TotalPieces);
}

TEST(BankOrder, OrdersOnlyWhatIsNotOnHandAndShowsTheRestAsLeft)
{
    const KinshuSheet sheet = MakeKinshuSheet(WorkedRows, {}, InitialDenominations(), Day(2024, 5, 6));
    // Indexes run from the largest denomination to the smallest: 0 is 10000, 3 is 1000 and 9 is 1.
    PieceCounts onHand{};
    onHand[0] = 3;  // 10000: 1 needed
    onHand[2] = 4;  // 2000: not in use
    onHand[3] = 2;  // 1000: 5 needed
    onHand[5] = 5;  // 100: 5 needed
    const BankOrder order = MakeBankOrder(sheet, onHand);
    for (std::size_t k = 0; k < 10; ++k) {
        // Each denomination stands alone: the two spare 10000 notes go to Left and do not lessen
        // the order of 5000 or 1000.
        EXPECT_EQ(order.Order[k], std::max<std::int64_t>(0, sheet.TotalPieces[k] - onHand[k])) << k;
        EXPECT_EQ(order.Left[k], std::max<std::int64_t>(0, onHand[k] - sheet.TotalPieces[k])) << k;
    }
    using Cells = std::vector<std::string>;
    // The 2000 line needs nothing but is still listed with its four pieces left. A Left of zero is
    // an empty cell, while zeros in the other columns are written out.
    const std::vector<Cells> lines = {
        {"10000", "1", "3", "0", "0", "0枚", "2"},     {"5000", "1", "0", "1", "5,000", "バラ 1枚", ""},
        {"2000", "0", "4", "0", "0", "0枚", "4"},      {"1000", "5", "2", "3", "3,000", "バラ 3枚", ""},
        {"500", "1", "0", "1", "500", "バラ 1枚", ""}, {"100", "5", "5", "0", "0", "0枚", ""},
        {"50", "1", "0", "1", "50", "バラ 1枚", ""},   {"10", "5", "0", "5", "50", "バラ 5枚", ""},
        {"5", "2", "0", "2", "10", "バラ 2枚", ""},    {"1", "3", "0", "3", "3", "バラ 3枚", ""},
    };
    ASSERT_EQ(order.Lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const OrderLine& l = order.Lines[i];
        EXPECT_EQ((Cells{l.Denomination, l.Need, l.OnHand, l.Order, l.Amount, l.Packing, l.Left}), lines[i]);
    }
    // Used on hand are one 10000, two 1000 and five 100, or 12,500; with the 8,613 ordered that
    // makes the 21,113 needed. Left over are two 10000 and four 2000, or 28,000.
    EXPECT_EQ(order.OrderAmount, "8,613");
    EXPECT_EQ(order.OnHandUsed, "12,500");
    EXPECT_EQ(order.NeedAmount, "21,113");
    EXPECT_EQ(order.LeftAmount, "28,000");
    EXPECT_EQ(order.NotePieces, "4");
    EXPECT_EQ(order.CoinPieces, "12");
    EXPECT_EQ(order.AllPieces, "16");

    // Nothing on hand: the order is the need, bundles and rolls and all.
    const BankOrder all = MakeBankOrder(Sheet(1000), {});
    EXPECT_EQ(all.Order, Sheet(1000).TotalPieces);
    EXPECT_EQ(all.OnHandUsed, "0");
    EXPECT_EQ(all.LeftAmount, "0");
    EXPECT_EQ(all.OrderAmount, all.NeedAmount);
}

// Slips fill a page of two columns and four rows from left to right, then down. Index 999 is on
// page 999 / 8 = 124, at place 7: column 1, row 3. No rows give no slip page, whereas an empty
// sheet still has one page.
TEST(Slips, OnePerRowEightToAPage)
{
    for (const auto& [rows, pages] : {std::pair<std::size_t, std::size_t>{0, 0}, {1, 1}, {8, 1}, {9, 2}, {1000, 125}})
        EXPECT_EQ(SlipPageCount(rows), pages) << rows << " rows";
    const struct {
        std::size_t Index, Page, Column, Row;
    } places[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {2, 0, 0, 1}, {7, 0, 1, 3}, {8, 1, 0, 0}, {999, 124, 1, 3}};
    for (const auto& p : places) {
        const SlipPlace place = SlipAt(p.Index);
        EXPECT_EQ((std::array<std::size_t, 3>{place.Page, place.Column, place.Row}),
                  (std::array<std::size_t, 3>{p.Page, p.Column, p.Row}))
            << p.Index;
    }
    // The name list may be shorter than the rows; a row without a name is called by its number,
    // counted from one.
    const KinshuSheet sheet = MakeKinshuSheet(WorkedRows, {"山田 太郎"}, InitialDenominations(), Day(2024, 5, 6));
    EXPECT_EQ(SlipName(sheet.Lines[0]), "山田 太郎");
    EXPECT_EQ(SlipName(sheet.Lines[1]), "No. 2");
}

TEST(CountCheck, MatchesOrTellsWhatIsShortAndWhatIsOver)
{
    const KinshuSheet sheet = MakeKinshuSheet(WorkedRows, {}, InitialDenominations(), Day(2024, 5, 6));
    const CountCheck even = MakeCountCheck(sheet, sheet.TotalPieces);
    EXPECT_TRUE(even.Matches);
    EXPECT_EQ(even.Verdict, "一致しました");
    EXPECT_EQ(even.DifferenceAmount, "0");
    // One fewer than the ten denominations: 2000 is neither needed nor counted here, so it gets no
    // line. It gets one below, where a single 2000 was counted.
    EXPECT_EQ(even.Lines.size(), 9u);

    // The two missing 1000 and the extra 2000 cancel out in yen, leaving only the three extra 10
    // as +30. The verdict must still name all three, so the comparison goes by denomination and
    // not by amount.
    PieceCounts counted = sheet.TotalPieces;
    counted[3] -= 2;  // 1000
    counted[7] += 3;  // 10
    counted[2] = 1;   // 2000, not needed at all
    const CountCheck off = MakeCountCheck(sheet, counted);
    EXPECT_FALSE(off.Matches);
    EXPECT_EQ(off.Verdict, "足りません: 1000円 2枚　多すぎます: 2000円 1枚、10円 3枚");
    EXPECT_EQ(off.DifferenceAmount, "+30");
    EXPECT_EQ(off.NeededAmount, "21,113");
    EXPECT_EQ(off.CountedAmount, "21,143");
    ASSERT_EQ(off.Lines.size(), 10u);
    EXPECT_EQ(off.Lines[2].Difference, "+1");
    EXPECT_EQ(off.Lines[3].Difference, "-2");
    EXPECT_EQ(off.Lines[0].Difference, "");
}

// A list is taken whole or not at all. Denominations left out count as zero, and "1=0" is allowed.
// A count may have nine digits but not ten, and a repeated or unknown denomination, a leading
// zero, a blank or a trailing comma refuses the text.
TEST(ParsePieceList, DenominationEqualsCountSeparatedByCommas)
{
    const auto counts = ParsePieceList("10000=20,1000=35,1=0");
    // Asserted before the result is dereferenced, which an empty optional does not allow.
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, (PieceCounts{20, 0, 0, 35, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ParsePieceList("5=999999999").value()[8], 999999999);
    for (const char* bad : {"", "10000", "10000=", "=5", "3000=1", "10000=1,10000=2", "10000=-1", "10000=1,",
                            " 10000=1", "10000=1 ", "10000=1234567890", "010000=1", "1e4=1", "10000=1;1000=2"})
        EXPECT_FALSE(ParsePieceList(bad)) << '"' << bad << '"';
}
