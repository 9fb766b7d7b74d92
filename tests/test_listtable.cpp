// The amount list as a table, without a window: its columns, cells, 合計
// line, the texts a screen reader reads, and the order and search of a view.
#include <gtest/gtest.h>

#include "core/ListTable.h"
#include "tests/worked_example.h"

namespace {

std::vector<std::string> Headings(const ListTable& table)
{
    std::vector<std::string> headings;
    for (const ListTableColumn& column : table.Columns()) headings.push_back(column.Heading);
    return headings;
}

// Cells are read for as many columns as the table reports, so a result also shows whether a column
// is missing or left over. Row counts from 0 in list order.
std::vector<std::string> Line(const ListTable& table, std::size_t row)
{
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < table.Columns().size(); ++c) cells.push_back(table.CellText(row, c));
    return cells;
}

std::vector<std::string> TotalLine(const ListTable& table)
{
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < table.Columns().size(); ++c) cells.push_back(table.TotalText(c));
    return cells;
}

using Order = std::vector<std::size_t>;

}  // namespace

TEST(ListTable, OneColumnPerDenominationInUseAndATotalLineOfTheWholeList)
{
    auto denoms = InitialDenominations();
    denoms[9].InUse = false;  // 1 yen: the 3 of 8,768 is left over
    // The row texts are padded as the list holds them, and the names go along by position, an
    // empty string meaning none.
    const ListTable table({"         12,345", "          8,768", "         -1,234"}, {"山口 花子", "", "x"}, denoms);
    EXPECT_EQ(Headings(table), (std::vector<std::string>{"No", "名前", "金額", "10000", "5000", "1000", "500", "100",
                                                         "50", "10", "5", "余"}));
    EXPECT_EQ(Line(table, 0),
              (std::vector<std::string>{"1", "山口 花子", "12,345", "1", "0", "2", "0", "3", "0", "4", "1", "0"}));
    EXPECT_EQ(Line(table, 1),
              (std::vector<std::string>{"2", "", "8,768", "0", "1", "3", "1", "2", "1", "1", "1", "3"}));
    // A row with a minus sign shows it and is paid as the list pays it, without.
    EXPECT_EQ(Line(table, 2),
              (std::vector<std::string>{"3", "x", "-1,234", "0", "0", "1", "0", "2", "0", "3", "0", "4"}));
    // The total adds amounts without their signs: 12,345 + 8,768 + 1,234 = 22,347. The remainder
    // adds up row by row in the same way, 0 + 3 + 4 = 7.
    EXPECT_EQ(TotalLine(table),
              (std::vector<std::string>{"合計", "3件", "22,347", "1", "1", "6", "1", "7", "1", "8", "2", "7"}));
    const BreakdownResult whole = BreakdownAmounts({"         12,345", "          8,768", "         -1,234"}, denoms);
    EXPECT_EQ(table.TotalText(2), whole.TotalText);
    // With 1 yen switched off there is one count column fewer, so the remainder stands at index 11
    // and not 12.
    EXPECT_EQ(table.TotalText(11), whole.RemainderText);

    // An empty list still has its columns and a total line of zeros, so a view needs no special
    // case for it.
    const ListTable empty({}, {}, InitialDenominations());
    EXPECT_EQ(empty.RowCount(), 0U);
    EXPECT_EQ(TotalLine(empty),
              (std::vector<std::string>{"合計", "0件", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(ListTable, ScreenReaderTexts)
{
    const ListTable table({"        273,595", "          8,768"}, {"山口 花子", ""}, InitialDenominations());
    // The table has ten count and remainder columns after the first three, so the remainder is at
    // index 12. The second row has no name, and its reading goes straight from number to amount.
    const struct {
        const char* Label;
        std::size_t Row, Column;
        std::string Reading;
    } cases[] = {
        {"number", 0, 0, "1 山口 花子 273,595円"},
        {"name", 0, 1, "1 山口 花子 273,595円"},
        {"no name", 1, 2, "2 8,768円"},
        {"count", 0, 3, "10000円 27枚"},
        {"remainder", 1, 12, "余 0円"},
    };
    for (const auto& c : cases) EXPECT_EQ(table.CellReading(c.Row, c.Column), c.Reading) << c.Label;
    EXPECT_EQ(table.RowReading(0), "1 山口 花子 273,595円");
    EXPECT_EQ(table.TotalReading(1), "合計 2件");
    EXPECT_EQ(table.TotalReading(2), "合計 282,363円");
    EXPECT_EQ(table.TotalReading(3), "合計 10000円 27枚");
}

TEST(ListTable, ViewOrderSortsAndSearchesWithoutTouchingTheList)
{
    // Rows 0 and 2 share the amount 5,000 to make a tie, and rows 1 and 4 have no name. The cases
    // below lean on both.
    const std::vector<std::string> rows = {"          5,000", "         12,345", "          5,000", "            700",
                                           "         12,000"};
    const std::vector<std::string> names = {"山口 花子", "", "Tanaka", "山口 太郎", ""};
    const ListTable table(rows, names, InitialDenominations());
    // Shown holds list row indexes. Descending is not ascending reversed: ties keep list order and
    // unnamed rows stay last both ways. By amount, rows 0 and 2 appear as 0, 2 in either
    // direction. A search for digits ignores separators and width, but digits mixed with a name
    // match no amount.
    const struct {
        const char* Label;
        std::size_t Column;
        bool Descending;
        std::string Search;
        Order Shown;
    } cases[] = {
        {"list order", 0, false, "", {0, 1, 2, 3, 4}},
        {"list order backwards", 0, true, "", {4, 3, 2, 1, 0}},
        {"amount, ties in list order", 2, false, "", {3, 0, 2, 4, 1}},
        {"amount descending, ties still in list order", 2, true, "", {1, 4, 0, 2, 3}},
        {"name, unnamed rows last", 1, false, "", {2, 3, 0, 1, 4}},
        {"name descending, unnamed rows still last", 1, true, "", {0, 3, 2, 1, 4}},
        {"10000 pieces", 3, true, "", {1, 4, 0, 2, 3}},
        {"remainder", 12, false, "", {0, 1, 2, 3, 4}},
        {"name part", 0, false, "山口", {0, 3}},
        {"ASCII without case", 0, false, "tanaka", {2}},
        {"amount digits", 0, false, "12", {1, 4}},
        {"amount with separator and yen", 0, false, "12,345円", {1}},
        {"full-width amount", 0, false, "５，０００", {0, 2}},
        {"sorted and searched", 2, true, "12", {1, 4}},
        {"nothing found", 0, false, "佐藤", {}},
        {"digits inside a name are no amount", 0, false, "山口1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(table.ViewOrder(c.Column, c.Descending, c.Search), c.Shown) << c.Label;
}

TEST(ListTable, AThousandRowsSumToTheBreakdownOfTheList)
{
    std::vector<std::string> rows;
    rows.reserve(MaxRows);
    // The amounts are 1, 7,920, 15,839 and so on up to 7,911,082, within the nine digits a row can
    // hold. The LL keeps the arithmetic in 64 bits, since the raw value multiplies each amount by
    // 10000 and passes the 32-bit range.
    for (int i = 0; i < MaxRows; ++i)
        rows.push_back(MakeAmountRow(rtl::Currency::FromRaw((i * 7919LL % 999999999 + 1) * 10000)));
    auto denoms = InitialDenominations();
    denoms[2].InUse = true;
    denoms[6].InUse = false;
    const ListTable table(rows, std::vector<std::string>(rows.size()), denoms);
    const BreakdownResult whole = BreakdownAmounts(rows, denoms);
    // Unused denominations have no column, so the column index moves on separately from k and only
    // for those in use. Using k + 3 instead would go wrong after the switched-off 50 yen.
    std::size_t countColumn = 3;
    for (std::size_t k = 0; k < denoms.size(); ++k) {
        if (!denoms[k].InUse) continue;
        EXPECT_EQ(table.TotalText(countColumn), rtl::FormatInt(whole.Counts[k], true)) << k;
        ++countColumn;
    }
    EXPECT_EQ(table.TotalText(2), whole.TotalText);
    EXPECT_EQ(table.TotalText(1), "1,000件");
}
