#include "core/NoticeText.h"

#include "common/RQ_Kyotu.h"
#include "rtl/Currency.h"

namespace {

std::string Items(std::size_t count) { return rtl::FormatInt(static_cast<std::int64_t>(count), false) + "件"; }

std::string Yen(std::int64_t amount) { return rtl::FormatInt(amount, true) + "円"; }

// The column's title, "" when the heading has none there.
std::string TitleAt(const SheetResult& sheet, int number)
{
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
        if (digits.empty()) continue;
        const std::int64_t amount = std::stoll(digits);
        total += row.find('-') == std::string::npos ? amount : -amount;
    }
    return total;
}

std::string ImportedNotice(std::size_t Count, std::int64_t Total)
{
    if (Count == 0) return "読み込める金額はありませんでした";
    return Items(Count) + "を読み込みました（合計 " + Yen(Total) + "）";
}

std::string AppendedNotice(std::size_t Count, const std::string& FileName, bool AddedBefore)
{
    if (AddedBefore)
        return "この一覧はすでに " + FileName + " に追加しています。もう一度 " + Items(Count) + "を追加しました";
    return Items(Count) + "を " + FileName + " に追加しました";
}

std::string PdfNotice(const std::string& Paper, std::size_t Count, const std::string& FileName)
{
    return Paper + "（" + Items(Count) + "）を " + FileName + " に保存しました";
}

std::string NamedListNotice(std::size_t Count, const std::string& FileName)
{
    return Items(Count) + "を名前付きで " + FileName + " に保存しました";
}

std::string SheetColumnLabel(const SheetResult& Sheet, int Number)
{
    const std::string title = TitleAt(Sheet, Number);
    return title.empty() ? Title(Sheet, Number) : rtl::FormatInt(Number, false) + " " + title;
}

std::string SheetSummaryText(const SheetResult& Sheet)
{
    if (Sheet.AmountColumn == 0) return "金額の列が見つかりません。金額の列を選んでください。";
    std::string text = Items(Sheet.NewRows.size()) + "・合計 " + Yen(Sheet.Total);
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
        const std::int64_t count = Sheet.Skipped[static_cast<std::size_t>(reason.Reason)];
        if (count == 0) continue;
        skipped += (skipped.empty() ? "" : "・") + std::string(reason.Name) + " " + rtl::FormatInt(count, false);
    }
    if (!skipped.empty()) text += "（飛ばした行: " + skipped + "）";
    if (Sheet.ErrorRows > 0) text += "。読めない行: " + rtl::FormatInt(Sheet.ErrorRows, false);
    if (Sheet.Dropped > 0) text += "。一覧に入りきらない行: " + rtl::FormatInt(Sheet.Dropped, false);
    return text;
}

std::string SheetPointerText(const SheetResult& Sheet)
{
    if (Sheet.AmountColumn == 0 || Sheet.NewRows.empty())
        return "表のようです。列を選んで読み込み直すと、名前と金額の列だけを読めます。";
    const std::string title = TitleAt(Sheet, Sheet.AmountColumn);
    std::string text = "表のようです。" + (title.empty() ? Title(Sheet, Sheet.AmountColumn) : title + "の列") +
                       "だけを読むと " + Items(Sheet.NewRows.size()) + "・合計 " + Yen(Sheet.Total) + "です。";
    if (Sheet.ErrorRows > 0) text += "読めない行が " + rtl::FormatInt(Sheet.ErrorRows, false) + " 行あります。";
    return text;
}
