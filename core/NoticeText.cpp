/*
 * Composes finished Japanese sentences from counts, yen totals and the result of a sheet read;
 * nothing here keeps state or changes its arguments. Counts and sums go through two shared
 * helpers, so a count has no separators and a sum has them in every text. The sheet texts number
 * columns from 1, and an AmountColumn of 0 means that none was found, which they test before
 * quoting a total.
 */
#include "core/NoticeText.h"

#include "common/RQ_Kyotu.h"
#include "rtl/Currency.h"

namespace {

std::string Items(std::size_t count) { return rtl::FormatInt(static_cast<std::int64_t>(count), false) + "件"; }

std::string Yen(std::int64_t amount) { return rtl::FormatInt(amount, true) + "円"; }

// The column's title, "" when the heading has none there.
std::string TitleAt(const SheetResult& sheet, int number)
{
    // Checked before the cast, which would turn 0 or a negative number into a huge index.
    if (number < 1 || number > static_cast<int>(sheet.Titles.size())) return {};
    return sheet.Titles[static_cast<std::size_t>(number - 1)];
}

// "支給額", or "4列目" for a column without a title.
std::string Title(const SheetResult& sheet, int number)
{
    const std::string title = TitleAt(sheet, number);
    return title.empty() ? rtl::FormatInt(number, false) + "列目" : title;
}

}  // namespace

std::int64_t RowsTotal(const std::vector<std::string>& Rows)
{
    std::int64_t total = 0;
    for (const std::string& row : Rows) {
        const std::string digits = ExtractIntDigits(row);
        // std::stoll throws on an empty string, so a row without digits is passed over and adds
        // nothing.
        if (digits.empty()) continue;
        const std::int64_t amount = std::stoll(digits);
        // The sign is read from the row, not from the extracted digits: a '-' anywhere in it makes
        // the amount count as negative.
        total += row.find('-') == std::string::npos ? amount : -amount;
    }
    return total;
}

std::string ImportedNotice(std::size_t count, std::int64_t total)
{
    if (count == 0) return "読み込める金額はありませんでした";
    return Items(count) + "を読み込みました（合計 " + Yen(total) + "）";
}

std::string AppendedNotice(std::size_t count, const std::string& fileName, bool addedBefore)
{
    if (addedBefore)
        return "この一覧はすでに " + fileName + " に追加しています。もう一度 " + Items(count) + "を追加しました";
    return Items(count) + "を " + fileName + " に追加しました";
}

std::string PdfNotice(const std::string& paper, std::size_t count, const std::string& fileName)
{
    return paper + "（" + Items(count) + "）を " + fileName + " に保存しました";
}

std::string NamedListNotice(std::size_t count, const std::string& fileName)
{
    return Items(count) + "を名前付きで " + fileName + " に保存しました";
}

std::string SheetColumnLabel(const SheetResult& sheet, int number)
{
    const std::string title = TitleAt(sheet, number);
    // The fallback from Title() already holds the number, so only a real title gets it in front.
    return title.empty() ? Title(sheet, number) : rtl::FormatInt(number, false) + " " + title;
}

std::string SheetSummaryText(const SheetResult& sheet)
{
    if (sheet.AmountColumn == 0) return "金額の列が見つかりません。金額の列を選んでください。";
    std::string text = Items(sheet.NewRows.size()) + "・合計 " + Yen(sheet.Total);
    // In the order a reader meets them: the headings first.
    const struct {
        SheetSkip Reason;
        const char* Name;
    } reasons[] = {{SheetSkip::Heading, "見出し"},
                   {SheetSkip::TotalRow, "合計行"},
                   {SheetSkip::EmptyAmount, "金額が空"},
                   {SheetSkip::Blank, "空行"}};
    std::string skipped;
    for (const auto& reason : reasons) {
        // The enumerator is the index into Skipped; the order of the words comes from the table
        // above alone.
        const std::int64_t count = sheet.Skipped[static_cast<std::size_t>(reason.Reason)];
        if (count == 0) continue;
        skipped += (skipped.empty() ? "" : "・") + std::string(reason.Name) + " " + rtl::FormatInt(count, false);
    }
    if (!skipped.empty()) text += "（飛ばした行: " + skipped + "）";
    if (sheet.ErrorRows > 0) text += "。読めない行: " + rtl::FormatInt(sheet.ErrorRows, false);
    if (sheet.Dropped > 0) text += "。一覧に入りきらない行: " + rtl::FormatInt(sheet.Dropped, false);
    return text;
}

std::string SheetPointerText(const SheetResult& sheet)
{
    if (sheet.AmountColumn == 0 || sheet.NewRows.empty())
        return "表のようです。列を選んで読み込み直すと、名前と金額の列だけを読めます。";
    const std::string title = TitleAt(sheet, sheet.AmountColumn);
    // A title needs の列 after it, while 4列目 already names a column and takes だけ directly.
    std::string text = "表のようです。" + (title.empty() ? Title(sheet, sheet.AmountColumn) : title + "の列") +
                       "だけを読むと " + Items(sheet.NewRows.size()) + "・合計 " + Yen(sheet.Total) + "です。";
    if (sheet.ErrorRows > 0) text += "読めない行が " + rtl::FormatInt(sheet.ErrorRows, false) + " 行あります。";
    return text;
}
