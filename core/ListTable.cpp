/*
 * Holds the list as a table of paid rows and answers what each cell shows, how it is read out, and
 * in which order the rows appear. The constructor does all the paying, keeping each row's figures
 * and their totals; the other methods only read them. The columns are built there too, so a column
 * index has meaning only for the denominations in use at that time. Figure gives the number behind
 * a cell, and the texts, the readings and the sorting draw on it. ViewOrder filters and sorts
 * indices, leaving the rows themselves in place.
 */
#include "core/ListTable.h"

#include <algorithm>

#include "common/RQ_Kyotu.h"
#include "rtl/NumFormat.h"

namespace {

using Kind = ListTableColumn::Kind;

std::string Grouped(std::int64_t value) { return rtl::FormatInt(value, true); }

// A search text as an amount: its digits, full-width ones included, when it
// holds nothing but digits, separators, blanks and a yen sign or 円; else "".
std::string SearchedDigits(std::string_view search)
{
    // The backslash byte is the yen sign of code page 932. The other entries are UTF-8 and are
    // skipped whole, so i stays at the start of a character.
    static const std::string_view Ignored[] = {",", " ", "\\", "円", "，", "　", "￥", "¥"};
    std::string digits;
    for (std::size_t i = 0; i < search.size();) {
        if (search[i] >= '0' && search[i] <= '9') {
            digits += search[i++];
            continue;
        }
        // Full-width digits are U+FF10 to U+FF19: EF BC 90 to EF BC 99.
        const std::string_view rest = search.substr(i);
        // The full-width comma shares the first two bytes (EF BC 8C), so the range check on the
        // third is what leaves it to the ignored texts below.
        if (rest.size() >= 3 && rest.substr(0, 2) == "\xEF\xBC" && static_cast<unsigned char>(rest[2]) >= 0x90 &&
            static_cast<unsigned char>(rest[2]) <= 0x99) {
            digits += static_cast<char>('0' + (static_cast<unsigned char>(rest[2]) - 0x90));
            i += 3;
            continue;
        }
        const auto* ignored = std::find_if(std::begin(Ignored), std::end(Ignored),
                                           [&](std::string_view text) { return rest.substr(0, text.size()) == text; });
        // One other character drops the digits found so far: "1,200円" gives "1200", but "12a"
        // gives "" and is looked for in the names only.
        if (ignored == std::end(Ignored)) return {};
        i += ignored->size();
    }
    return digits;
}

// ASCII letters compare without case; every other byte as it is.
bool HoldsText(std::string_view text, std::string_view part)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // An empty part is found at the start of text, which is also the end when text is empty, so a
    // row without a name would not match it.
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

ListTable::ListTable(const std::vector<std::string>& Rows, const std::vector<std::string>& names,
                     const DenomSet& Denoms)
{
    columns_.push_back({Kind::Number, 0, "No"});
    columns_.push_back({Kind::Name, 0, "名前"});
    columns_.push_back({Kind::Amount, 0, "金額"});
    for (std::size_t k = 0; k < Denoms.size(); ++k) {
        const std::string caption = rtl::FormatInt(Denoms[k].Yen, false);
        // Names are kept for all ten places, in use or not, because CountReading looks them up by
        // denomination index and not by column.
        denominationNames_[k] = caption + "円";
        if (Denoms[k].InUse) columns_.push_back({Kind::Count, k, caption});
    }
    columns_.push_back({Kind::Remainder, 0, "余"});

    const RowPayer payer(Denoms);
    // The rows are sized once before the loop, so the reference to each line stays valid while it
    // is filled.
    rows_.resize(Rows.size());
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        Line& line = rows_[i];
        // Shown keeps the row's own text for display, Digits serves the search, and the paid
        // amount below serves sorting and the total.
        line.Shown = rtl::Trim(Rows[i]);
        line.Digits = ExtractIntDigits(Rows[i]);
        if (i < names.size()) line.Name = names[i];
        const RowPayment paid = payer.Pay(Rows[i], line.Counts);
        line.Amount = paid.Amount;
        line.Remainder = paid.Remainder;
        total_.Amount += paid.Amount;
        total_.Remainder += paid.Remainder;
        for (std::size_t k = 0; k < line.Counts.size(); ++k) total_.Counts[k] += line.Counts[k];
    }
}

// The number column comes from index, counted from 0, so the first row gives 1. Names have no
// figure and give 0, which is why ViewOrder sorts them apart.
std::int64_t ListTable::Figure(const Line& row, std::size_t index, const ListTableColumn& column) const
{
    switch (column.What) {
    case Kind::Number: return static_cast<std::int64_t>(index) + 1;
    case Kind::Amount: return row.Amount;
    case Kind::Count: return row.Counts[column.Denomination];
    case Kind::Remainder: return row.Remainder;
    case Kind::Name: break;
    }
    return 0;
}

std::string ListTable::CellText(std::size_t row, std::size_t columnIndex) const
{
    const Line& line = rows_[row];
    const ListTableColumn& column = columns_[columnIndex];
    switch (column.What) {
    case Kind::Name: return line.Name;
    case Kind::Amount: return line.Shown;
    default: return Grouped(Figure(line, row, column));
    }
}

std::string ListTable::TotalText(std::size_t columnIndex) const
{
    const ListTableColumn& column = columns_[columnIndex];
    switch (column.What) {
    case Kind::Number: return "合計";
    case Kind::Name: return Grouped(static_cast<std::int64_t>(rows_.size())) + "件";
    case Kind::Amount: return Grouped(total_.Amount);
    default: return Grouped(Figure(total_, 0, column));
    }
}

// Meant for count and remainder columns only. Another kind would be read with the first
// denomination's name, as its Denomination is 0; both callers sort those kinds out first.
std::string ListTable::CountReading(const ListTableColumn& column, std::int64_t count) const
{
    if (column.What == Kind::Remainder) return "余 " + Grouped(count) + "円";
    return denominationNames_[column.Denomination] + " " + Grouped(count) + "枚";
}

// The third row with the amount "500" and no name reads "3 500円"; a name would stand between the
// two.
std::string ListTable::RowReading(std::size_t row) const
{
    const Line& line = rows_[row];
    std::string reading = std::to_string(row + 1) + " ";
    if (!line.Name.empty()) reading += line.Name + " ";
    return reading + line.Shown + "円";
}

std::string ListTable::CellReading(std::size_t row, std::size_t columnIndex) const
{
    const ListTableColumn& column = columns_[columnIndex];
    if (column.What == Kind::Count || column.What == Kind::Remainder)
        return CountReading(column, Figure(rows_[row], row, column));
    return RowReading(row);
}

std::string ListTable::TotalReading(std::size_t columnIndex) const
{
    const ListTableColumn& column = columns_[columnIndex];
    switch (column.What) {
    case Kind::Number: return "合計";
    case Kind::Name: return "合計 " + TotalText(columnIndex);
    case Kind::Amount: return "合計 " + TotalText(columnIndex) + "円";
    default: return "合計 " + CountReading(column, Figure(total_, 0, column));
    }
}

// Returns indices into the list, not copies of rows, so the number column still shows a row's
// place in the list after sorting or filtering.
std::vector<std::size_t> ListTable::ViewOrder(std::size_t columnIndex, bool descending, std::string_view search) const
{
    std::vector<std::size_t> order;
    order.reserve(rows_.size());
    const std::string digits = SearchedDigits(search);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Line& line = rows_[i];
        // The empty search is tested first so that it keeps the unnamed rows too. Digits match
        // anywhere in an amount: "50" finds both 1500 and 5000. When the search is no amount,
        // digits is empty and must not be looked up, since an empty text is found in every row.
        if (search.empty() || HoldsText(line.Name, search) ||
            (!digits.empty() && line.Digits.find(digits) != std::string::npos))
            order.push_back(i);
    }
    const ListTableColumn& column = columns_[columnIndex];
    if (column.What == Kind::Name) {
        // Rows without a name stay after the named ones either way.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const std::string& left = rows_[a].Name;
            const std::string& right = rows_[b].Name;
            // A named row goes before an unnamed one whatever the direction, and two unnamed rows
            // count as equal, which keeps the ordering consistent for the sort.
            if (left.empty() || right.empty()) return !left.empty() && right.empty();
            return descending ? right < left : left < right;
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const std::int64_t left = Figure(rows_[a], a, column);
            const std::int64_t right = Figure(rows_[b], b, column);
            // Descending swaps the comparison instead of reversing the result, so rows with equal
            // figures keep their list order in both directions.
            return descending ? right < left : left < right;
        });
    }
    return order;
}
