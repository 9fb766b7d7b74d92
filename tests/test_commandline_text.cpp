/*
 * Checks how command-line option texts are read and how results are written as tab-separated
 * lines, JSON and error messages. Denominations are handled as positions 0 to 9, from 10000 down
 * to 1, so a parsed list can be passed on to choose the entries in use. Those entries then drive
 * the breakdown that both output formats print. Refused input shows up as an empty result, and the
 * failing text is streamed into the message.
 */
#include <gtest/gtest.h>

#include "core/CommandLineText.h"

namespace {

// Padded and grouped amounts, 15 characters wide. Their breakdowns are added up rather than their
// sum broken down: 21,113 at once would take two 10000 notes, while 12,345 and 8,768 give one
// 10000 and one 5000.
const std::vector<std::string> WorkedExample = {"         12,345", "          8,768"};

// Reduces the entries to their flags, so that a whole selection compares in one expectation,
// position by position.
std::array<bool, 10> InUse(const std::array<DenomEntry, 10>& denoms)
{
    std::array<bool, 10> used{};
    for (std::size_t k = 0; k < denoms.size(); ++k) used[k] = denoms[k].InUse;
    return used;
}

}  // namespace

TEST(ParseDenominationList, TheTenValuesInPlainDigitsOnly)
{
    using List = std::vector<std::size_t>;
    EXPECT_EQ(ParseDenominationList("1"), List{9});
    EXPECT_EQ(ParseDenominationList("5000,1"), (List{1, 9}));
    EXPECT_EQ(ParseDenominationList("10000,5000,2000,1000,500,100,50,10,5,1"), (List{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // "3" is well formed but is no denomination, and the full-width 2000 is refused although its
    // value is one.
    for (const char* bad : {"", "3", "1,", ",1", "1,,5", " 5000", "5000 ", "05", "+5", "5000.0", "1;5", "２０００"})
        EXPECT_FALSE(ParseDenominationList(bad)) << bad;
}

TEST(ChooseDenominations, StartsFromTheWindowsSelection)
{
    using Used = std::array<bool, 10>;
    // With nothing to change, just position 2, the 2000 note, is out of use.
    EXPECT_EQ(InUse(*ChooseDenominations({}, {})), (Used{true, true, false, true, true, true, true, true, true, true}));
    // The first list takes denominations out and the second puts them in: 5000 and 1 go, 2000
    // comes back.
    EXPECT_EQ(InUse(*ChooseDenominations({1, 9}, {2})),
              (Used{true, false, true, true, true, true, true, true, true, false}));
    EXPECT_EQ(InUse(*ChooseDenominations({2}, {})), InUse(InitialDenominations()));  // already out of use
    // A position in both lists contradicts itself, so there is no selection at all.
    EXPECT_FALSE(ChooseDenominations({9}, {9}));
    // Captions are padded to five characters, which lines up the count column in the text output.
    EXPECT_EQ((*ChooseDenominations({}, {}))[4].CaptionText, "  500");
}

TEST(ParseIsoDate, RealDatesOnly)
{
    const auto date = ParseIsoDate("2024-02-29");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->Year, 2024);
    EXPECT_EQ(date->Month, 2);
    EXPECT_EQ(date->Day, 29);
    // 2000 is divisible by 400 and so a leap year; 1900, refused below, is divisible by 100 but
    // not by 400.
    EXPECT_TRUE(ParseIsoDate("2000-02-29"));
    EXPECT_TRUE(ParseIsoDate("2026-12-31"));
    for (const char* bad : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-13-01", "2024-00-10", "2024-01-00",
                            "2024-1-01", "2024/01/01", "20240101", "2024-01-01 ", "24-01-01", "2024-01-0a", ""})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
}

TEST(CountsText, TheClipboardLinesThenTotalAndRemainder)
{
    const std::array<DenomEntry, 10> denoms = InitialDenominations();
    EXPECT_EQ(CountsText(denoms, BreakdownAmounts(WorkedExample, denoms)),
              "10000\t1\n 5000\t1\n 2000\t0\n 1000\t5\n  500\t1\n  100\t5\n   50\t1\n   10\t5\n    5\t2\n    1\t3\n"
              "合計\t21,113\n余\t0\n");
    std::array<DenomEntry, 10> without1 = denoms;
    // Without the 1, the 3 left over from 8,768 moves to the remainder, and the total still states
    // the full 21,113.
    without1[9].InUse = false;
    const std::string text = CountsText(without1, BreakdownAmounts(WorkedExample, without1));
    EXPECT_NE(text.find("    1\t0\n合計\t21,113\n余\t3\n"), std::string::npos) << text;
}

TEST(JsonText, DenominationsTotalsAndEachRow)
{
    std::array<DenomEntry, 10> denoms = InitialDenominations();
    denoms[9].InUse = false;
    // The top-level counts and remainder are sums over the rows: 1000 gives 2 + 3 = 5, the
    // remainder 0 + 3 = 3. An unused denomination keeps its place with count 0, so positions in
    // "counts" match "denominations".
    EXPECT_EQ(JsonText(WorkedExample, {"", ""}, denoms),
              "{\"denominations\": [{\"value\": 10000, \"used\": true, \"count\": 1}, "
              "{\"value\": 5000, \"used\": true, \"count\": 1}, {\"value\": 2000, \"used\": false, \"count\": 0}, "
              "{\"value\": 1000, \"used\": true, \"count\": 5}, {\"value\": 500, \"used\": true, \"count\": 1}, "
              "{\"value\": 100, \"used\": true, \"count\": 5}, {\"value\": 50, \"used\": true, \"count\": 1}, "
              "{\"value\": 10, \"used\": true, \"count\": 5}, {\"value\": 5, \"used\": true, \"count\": 2}, "
              "{\"value\": 1, \"used\": false, \"count\": 0}], \"total\": 21113, \"remainder\": 3, \"rows\": ["
              "{\"name\": \"\", \"amount\": 12345, \"counts\": [1, 0, 0, 2, 0, 3, 0, 4, 1, 0], \"remainder\": 0}, "
              "{\"name\": \"\", \"amount\": 8768, \"counts\": [0, 1, 0, 3, 1, 2, 1, 1, 1, 0], \"remainder\": 3}]}\n");
    const std::string empty = JsonText({}, {}, InitialDenominations());
    // No rows still gives a complete object with an empty array.
    EXPECT_EQ(empty.substr(empty.find("\"total\"")), "\"total\": 0, \"remainder\": 0, \"rows\": []}\n");
}

TEST(JsonText, NamesAreJsonStrings)
{
    const std::string json =
        JsonText({"              1", "              2", "              3"},
                 {"田中 太郎", "say \"hi\" \\o/", std::string("a\x01\x1f", 3)}, InitialDenominations());
    // UTF-8 passes through unescaped; quotes, backslashes and control characters must be escaped
    // to keep the JSON valid.
    EXPECT_NE(json.find("{\"name\": \"田中 太郎\", \"amount\": 1,"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"say \\\"hi\\\" \\\\o/\", \"amount\": 2,"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"name\": \"a\\u0001\\u001f\", \"amount\": 3,"), std::string::npos) << json;
}

TEST(WithLfLineEnds, OnlyCrLfPairsChange)
{
    EXPECT_EQ(WithLfLineEnds("a\r\nb\r\n"), "a\nb\n");
    EXPECT_EQ(WithLfLineEnds("a\rb\n\r"), "a\rb\n\r");
    // The text is converted in one pass: the pair becomes \n, and the \r before it must not join
    // that \n as a new pair.
    EXPECT_EQ(WithLfLineEnds("\r\r\n"), "\r\n");
    EXPECT_EQ(WithLfLineEnds(""), "");
}

TEST(SheetOptionTexts, ColumnsDatesAndErrorLines)
{
    EXPECT_EQ(ParseSheetColumn("3")->Number, 3);
    EXPECT_EQ(ParseSheetColumn("差引支給額")->Title, "差引支給額");
    // One character that is no digit makes the text a title; digits alone are a number and never
    // fall back to a title when refused.
    EXPECT_EQ(ParseSheetColumn("3列")->Title, "3列");
    for (const char* refused : {"", "0", "000", "1234567890"}) EXPECT_FALSE(ParseSheetColumn(refused)) << refused;

    const auto slashed = ParseDateOption("2024/02/29");
    ASSERT_TRUE(slashed);
    EXPECT_EQ(slashed->Day, 29);
    EXPECT_EQ(ParseDateOption("2024-02-29")->Month, 2);
    // Both separators must be the same character.
    for (const char* refused : {"2023/02/29", "2024/02-29", "2024-02/29", "2024/2/29", "2024/13/01"})
        EXPECT_FALSE(ParseDateOption(refused)) << refused;

    EXPECT_EQ(SheetErrorText(12, "12,345円予定"), "行 12: 「12,345円予定」は金額として読めません");
    // Tab, escape and the two-byte control character U+009B each become one space, so a cell's
    // text cannot steer the terminal.
    EXPECT_EQ(SheetErrorText(3, "a\tb\x1b[0m\xC2\x9B"), "行 3: 「a b [0m 」は金額として読めません");
    // The cut comes after 40 characters, with an ellipsis for the rest.
    EXPECT_EQ(SheetErrorText(1, std::string(41, 'x')), "行 1: 「" + std::string(40, 'x') + "…」は金額として読めません");
}
