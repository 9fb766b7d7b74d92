// What the window tells after its work, and the sheet preview's summary.
#include <gtest/gtest.h>

#include "core/Breakdown.h"
#include "core/NoticeText.h"
#include "rtl/Currency.h"

namespace {

// A read of the 48-person sheet: No, 氏名, 部署, 支給額, a heading row and
// a 合計 row.
SheetResult PayrollRead()
{
    SheetResult sheet;
    sheet.Separator = SheetSeparator::Tab;
    sheet.Titles = {"No", "氏名", "部署", "支給額"};
    // Columns count from 1, so 2 is 氏名 and 4 is 支給額; 0 means that no column was found.
    sheet.NameColumn = 2;
    sheet.AmountColumn = 4;
    // The rows hold zero on purpose: a text showing 12,753,547 must have taken it from Total and
    // not added up the rows.
    sheet.NewRows.assign(48, MakeAmountRow(rtl::Currency::FromRaw(0)));
    sheet.Names.assign(48, "山口 花子");
    sheet.Total = 12753547;
    sheet.Skipped[static_cast<std::size_t>(SheetSkip::Heading)] = 1;
    sheet.Skipped[static_cast<std::size_t>(SheetSkip::TotalRow)] = 1;
    return sheet;
}

}  // namespace

TEST(NoticeText, AfterImportsAndSaves)
{
    // A count of zero gets a sentence of its own, without a number or a total. The flag on a save
    // tells whether the same list went into that file before.
    const struct {
        const char* Label;
        std::string Text, Expected;
    } cases[] = {
        {"import", ImportedNotice(48, 12753547), "48件を読み込みました（合計 12,753,547円）"},
        {"import of nothing", ImportedNotice(0, 0), "読み込める金額はありませんでした"},
        {"save", AppendedNotice(48, "pay.txt", false), "48件を pay.txt に追加しました"},
        {"save again", AppendedNotice(48, "pay.txt", true),
         "この一覧はすでに pay.txt に追加しています。もう一度 48件を追加しました"},
        {"pdf", PdfNotice("金種表", 3, "金種表_20261216.pdf"), "金種表（3件）を 金種表_20261216.pdf に保存しました"},
        {"csv", NamedListNotice(48, "支給一覧.csv"), "48件を名前付きで 支給一覧.csv に保存しました"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected) << c.Label;
}

TEST(NoticeText, RowsTotalReadsTheListsRows)
{
    // Raw currency values are ten-thousandths, hence the factor 10000. The LL suffix matters:
    // 999999999 * 10000 does not fit into 32 bits.
    const std::vector<std::string> rows = {MakeAmountRow(rtl::Currency::FromRaw(1234 * 10000LL)),
                                           MakeAmountRow(rtl::Currency::FromRaw(999999999 * 10000LL)),
                                           MakeAmountRow(rtl::Currency::FromRaw(-500 * 10000LL)),
                                           MakeAmountRow(rtl::Currency::FromRaw(0))};
    // The sign counts here, so -500 is subtracted: 1,234 + 999,999,999 - 500 = 1,000,000,733.
    EXPECT_EQ(RowsTotal(rows), 1234 + 999999999 - 500);
    EXPECT_EQ(RowsTotal({}), 0);
}

TEST(NoticeText, SheetSummaryCountsEveryRowLeftOut)
{
    SheetResult plain = PayrollRead();
    SheetResult everything = PayrollRead();
    // Reasons with a count of zero are left out of the text, and the others follow a fixed order
    // whatever order they are set in: headings, total rows, empty amounts, blank rows.
    everything.Skipped[static_cast<std::size_t>(SheetSkip::Blank)] = 2;
    everything.Skipped[static_cast<std::size_t>(SheetSkip::EmptyAmount)] = 3;
    everything.Errors = {{12, "12,345円予定"}, {20, "-1,000"}};
    // The number of unreadable rows is a field apart from the list of errors, so both are set
    // together.
    everything.ErrorRows = 2;
    everything.Dropped = 5;
    SheetResult nothingLeftOut = PayrollRead();
    nothingLeftOut.Skipped = {};
    SheetResult noAmountColumn = PayrollRead();
    // Without an amount column the request to choose one replaces the count and the total
    // altogether.
    noAmountColumn.AmountColumn = 0;
    const struct {
        const char* Label;
        // The table refers to the sheets declared above and must not outlive them.
        const SheetResult& Sheet;
        std::string Expected;
    } cases[] = {
        {"headings and total", plain, "48件・合計 12,753,547円（飛ばした行: 見出し 1・合計行 1）"},
        {"every reason", everything,
         "48件・合計 12,753,547円（飛ばした行: 見出し 1・合計行 1・金額が空 3・空行 2）。読めない行: "
         "2。一覧に入りきらない行: 5"},
        {"nothing left out", nothingLeftOut, "48件・合計 12,753,547円"},
        {"no amount column", noAmountColumn, "金額の列が見つかりません。金額の列を選んでください。"},
    };
    for (const auto& c : cases) EXPECT_EQ(SheetSummaryText(c.Sheet), c.Expected) << c.Label;
}

TEST(NoticeText, SheetColumnLabels)
{
    SheetResult sheet = PayrollRead();
    // Index 2 is the title of column 3. An empty title and a column past the four titles both fall
    // back to the bare number.
    sheet.Titles[2] = "";
    EXPECT_EQ(SheetColumnLabel(sheet, 4), "4 支給額");
    EXPECT_EQ(SheetColumnLabel(sheet, 3), "3列目");
    EXPECT_EQ(SheetColumnLabel(sheet, 5), "5列目");  // beyond the headings
}

TEST(NoticeText, SheetPointerSaysWhatTheSheetRouteWouldRead)
{
    SheetResult sheet = PayrollRead();
    // The skipped heading and total rows are not mentioned here, unlike in the summary.
    EXPECT_EQ(SheetPointerText(sheet), "表のようです。支給額の列だけを読むと 48件・合計 12,753,547円です。");
    sheet.Errors = {{12, "12,345円予定"}};
    sheet.ErrorRows = 1;
    EXPECT_EQ(SheetPointerText(sheet),
              "表のようです。支給額の列だけを読むと 48件・合計 12,753,547円です。読めない行が 1 行あります。");
    // Without titles the column is named by its number, 4列目.
    sheet.Titles = {};
    sheet.Errors = {};
    sheet.ErrorRows = 0;
    EXPECT_EQ(SheetPointerText(sheet), "表のようです。4列目だけを読むと 48件・合計 12,753,547円です。");
    // With no amount column there is no figure to promise, so the text gives advice instead,
    // although the rows and the total are still set.
    sheet.AmountColumn = 0;
    EXPECT_EQ(SheetPointerText(sheet), "表のようです。列を選んで読み込み直すと、名前と金額の列だけを読めます。");
}
