/*
 * Checks how amounts broken down into pieces are written out, one row as a sum and a list as a
 * tab-separated table. RowBreakdownText and BreakdownTableText are expected in Shift_JIS bytes,
 * NamedBreakdownTableText in UTF-8. The tests take the initial denominations, switch some off by
 * index, from 10000 at 0 to 1 at 9, and compare the text exactly. For a long list the columns are
 * added up instead and set against BreakdownAmounts.
 */
#include <gtest/gtest.h>

#include "core/RowBreakdown.h"
#include "tests/worked_example.h"

TEST(RowBreakdownText, ShowsThePiecesOfOneRowAndItsRemainder)
{
    auto denoms = InitialDenominations();
    // The expected text is split before each count because a hex escape swallows all hex digits
    // that follow it: "\x7e1" would be read as one escape.
    EXPECT_EQ(RowBreakdownText(WorkedRows[0], denoms),
              "12,345 = 10000\x81\x7e"
              "1 + 1000\x81\x7e"
              "2 + 100\x81\x7e"
              "3 + 10\x81\x7e"
              "4 + 5\x81\x7e"
              "1");
    // Without the 1, the pieces of 8,768 reach 8,765 and the last 3 become the remainder.
    denoms[9].InUse = false;
    EXPECT_EQ(RowBreakdownText(WorkedRows[1], denoms),
              "8,768 = 5000\x81\x7e"
              "1 + 1000\x81\x7e"
              "3 + 500\x81\x7e"
              "1 + 100\x81\x7e"
              "2 + 50\x81\x7e"
              "1 + 10\x81\x7e"
              "1 + 5\x81\x7e"
              "1 + \x97\x5d 3");
    for (auto& d : denoms) d.InUse = false;
    EXPECT_EQ(RowBreakdownText("      1,234,567", denoms), "1,234,567 = \x97\x5d 1,234,567");
    EXPECT_EQ(RowBreakdownText("              0", InitialDenominations()), "0");
}

// Denominations that are not in use keep their column with a 0, so the columns are the same
// whatever the settings.
TEST(BreakdownTableText, HeaderThenOneLinePerRowSummingToTheTotals)
{
    const std::string header =
        "\x8b\xe0\x8a\x7a\t10000\t 5000\t 2000\t 1000\t  500\t  100\t   50\t   10\t    5\t    1\t\x97\x5d\r\n";
    EXPECT_EQ(BreakdownTableText({}, InitialDenominations()), header);

    auto denoms = InitialDenominations();
    denoms[9].InUse = false;
    EXPECT_EQ(BreakdownTableText(WorkedRows, denoms), header +
                                                          "12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
                                                          "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t0\t3\r\n");
}

TEST(BreakdownTableText, ColumnsSumToTheBreakdownOfTheWholeList)
{
    std::vector<std::string> rows;
    rows.reserve(MaxRows);
    // The remainder plus one keeps amounts within 1 to 999,999,999: row 0 is 1 and row 1 is 7,920.
    for (int i = 0; i < MaxRows; ++i)
        rows.push_back(MakeAmountRow(rtl::Currency::FromRaw((i * 7919LL % 999999999 + 1) * 10000)));
    auto denoms = InitialDenominations();
    denoms[6].InUse = false;
    const BreakdownResult whole = BreakdownAmounts(rows, denoms);

    const std::string table = BreakdownTableText(rows, denoms);
    // The amount, ten denominations and the remainder.
    std::array<std::int64_t, 12> sums{};
    std::size_t lines = 0;
    for (std::size_t pos = table.find("\r\n") + 2; pos < table.size(); ++lines) {
        const std::size_t end = table.find("\r\n", pos);
        std::size_t column = 0;
        for (std::size_t b = pos; b <= end; ++column) {
            // The search for a tab runs on into the next line, or finds none in the last one, so
            // min stops the final column at its line end. Then b passes end and the loop finishes.
            const std::size_t e = std::min(table.find('\t', b), end);
            sums[column] += std::stoll(table.substr(b, e - b));
            b = e + 1;
        }
        EXPECT_EQ(column, 12u);
        pos = end + 2;
    }
    EXPECT_EQ(lines, rows.size());
    EXPECT_EQ(sums[0] * 10000, whole.Total.Raw());
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(sums[k + 1], whole.Counts[k]) << k;
    EXPECT_EQ(sums[11] * 10000, whole.Remainder.Raw());
}

// Two empty names count as none. Once one row has a name, a nameless row starts with an empty cell
// to keep the columns aligned.
TEST(NamedBreakdownTableText, NameColumnOnlyWhenARowHasAName)
{
    auto denoms = InitialDenominations();
    const std::string utf8Header = "金額\t10000\t 5000\t 2000\t 1000\t  500\t  100\t   50\t   10\t    5\t    1\t余\r\n";
    const std::string lines =
        "12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
        "8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t3\t0\r\n";
    EXPECT_EQ(NamedBreakdownTableText(WorkedRows, {"", ""}, denoms), utf8Header + lines);
    EXPECT_EQ(NamedBreakdownTableText(WorkedRows, {"", "田中 太郎"}, denoms),
              "名前\t" + utf8Header +
                  "\t12345\t1\t0\t0\t2\t0\t3\t0\t4\t1\t0\t0\r\n"
                  "田中 太郎\t8768\t0\t1\t0\t3\t1\t2\t1\t1\t1\t3\t0\r\n");
}
