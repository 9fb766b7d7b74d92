/*
 * Checks how rows of text are paid out in ten denominations, and the conversions on either side of
 * that. Most tests take a fresh set from InitialDenominations, switch entries by index (0 is
 * 10000, 9 is 1) and hand it with the rows to BreakdownAmounts, which gives counts, total and
 * remainder, both as numbers and as shown. Each row is paid by itself, largest denomination first,
 * and the counts are then added up. MakeAmountRow, DenomSet and RowAmount are also tested
 * directly, the first making the rows and the other two reading captions and rows.
 */
#include <gtest/gtest.h>

#include "core/Breakdown.h"
#include "tests/worked_example.h"

namespace {

// Counts are shown without grouping. Entries left out of the braces are zero, so Texts({}) is ten
// times "0".
std::array<std::string, 10> Texts(std::array<std::int64_t, 10> counts)
{
    std::array<std::string, 10> texts;
    for (std::size_t k = 0; k < 10; ++k) texts[k] = std::to_string(counts[k]);
    return texts;
}

}  // namespace

TEST(BreakdownAmounts, WorkedExampleWithItsThreeCheckBoxSettings)
{
    // The initial set has 2000 switched off and the other nine in use.
    auto denoms = InitialDenominations();
    BreakdownResult r = BreakdownAmounts(WorkedRows, denoms);
    EXPECT_EQ(r.CountTexts, Texts({1, 1, 0, 5, 1, 5, 1, 5, 2, 3}));
    EXPECT_EQ(r.TotalText, "21,113");
    EXPECT_EQ(r.RemainderText, "0");

    denoms[9].InUse = false;  // "    1" cleared: the second row leaves 3
    r = BreakdownAmounts(WorkedRows, denoms);
    EXPECT_EQ(r.CountTexts, Texts({1, 1, 0, 5, 1, 5, 1, 5, 2, 0}));
    EXPECT_EQ(r.RemainderText, "3");
    // The total is the sum of the amounts, not of what was paid, so the 3 left over does not lower
    // it.
    EXPECT_EQ(r.TotalText, "21,113");

    denoms[9].InUse = true;
    denoms[2].InUse = true;  // all ten in use
    r = BreakdownAmounts(WorkedRows, denoms);
    EXPECT_EQ(r.Counts, (std::array<std::int64_t, 10>{1, 1, 2, 1, 1, 5, 1, 5, 2, 3}));
    // Raw() holds ten-thousandths: 21,113 × 10,000 = 211,130,000.
    EXPECT_EQ(r.Total.Raw(), 211130000);
    EXPECT_EQ(r.Remainder.Raw(), 0);
}

TEST(BreakdownAmounts, EdgeCases)
{
    auto denoms = InitialDenominations();
    BreakdownResult r = BreakdownAmounts({}, denoms);
    EXPECT_EQ(r.CountTexts, Texts({}));
    EXPECT_EQ(r.TotalText, "0");
    EXPECT_EQ(r.RemainderText, "0");

    r = BreakdownAmounts({MakeAmountRow(rtl::StrToCurr("999999999"))}, denoms);
    // 99,999 of the 10000s leave 9,999, which takes one 5000 and, with 2000 off, four 1000s; 999
    // then goes the same way down to four 1s.
    EXPECT_EQ(r.CountTexts, Texts({99999, 1, 0, 4, 1, 4, 1, 4, 1, 4}));
    EXPECT_EQ(r.TotalText, "999,999,999");

    // A row shown with a minus sign counts without it; a row of 0 adds nothing.
    r = BreakdownAmounts({MakeAmountRow(rtl::StrToCurr("-1234")), MakeAmountRow(rtl::Currency())}, denoms);
    EXPECT_EQ(r.CountTexts, Texts({0, 0, 0, 1, 0, 2, 0, 3, 0, 4}));
    EXPECT_EQ(r.TotalText, "1,234");

    for (auto& d : denoms) d.InUse = false;
    r = BreakdownAmounts(WorkedRows, denoms);
    EXPECT_EQ(r.CountTexts, Texts({}));
    // With nothing in use the whole total of 21,113 is left over.
    EXPECT_EQ(r.RemainderText, r.TotalText);

    // Greedy, not exact: 5000 and 2000 alone pay 6,000 with one 5000 and leave 1,000.
    denoms[1].InUse = denoms[2].InUse = true;
    r = BreakdownAmounts({MakeAmountRow(rtl::StrToCurr("6000"))}, denoms);
    EXPECT_EQ(r.CountTexts, Texts({0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Three 2000s would have paid it exactly, so a search for the best fit would fail here.
    EXPECT_EQ(r.RemainderText, "1,000");
}

TEST(BreakdownAmounts, CountsBeyondThirtyTwoBitsAreShownInFull)
{
    std::array<DenomEntry, 10> denoms = InitialDenominations();
    for (auto& d : denoms) d.InUse = false;
    denoms[9].InUse = true;
    const std::string row = MakeAmountRow(rtl::StrToCurr("999999999"));
    const BreakdownResult r = BreakdownAmounts({row, row, row}, denoms);
    // 3 × 999,999,999 is past 2,147,483,647, the most a signed 32-bit count could hold.
    EXPECT_EQ(r.Counts[9], 2999999997);
    EXPECT_EQ(r.CountTexts[9], "2999999997");
    EXPECT_EQ(r.TotalText, "2,999,999,997");
}

TEST(BreakdownAmounts, RowsOfMoreThanNineDigitsAreReadWhole)
{
    // The window makes no such rows; they are paid in 64-bit arithmetic, and
    // one beyond the range of Currency is reported, not wrapped.
    std::array<DenomEntry, 10> denoms = InitialDenominations();
    denoms[2].InUse = true;
    const struct {
        const char* Label;
        const char* Row;
        std::array<std::int64_t, 10> Counts;
        const char* Total;
    } cases[] = {
        {"ten digits", "1000000000", {100000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "1,000,000,000"},
        {"2^32", "4,294,967,296", {429496, 1, 1, 0, 0, 2, 1, 4, 1, 1}, "4,294,967,296"},
        {"fourteen digits", "12345678901234", {1234567890, 0, 0, 1, 0, 2, 0, 3, 0, 4}, "12,345,678,901,234"},
    };
    // For 2^32, 429,496 of the 10000s leave 7,296: one 5000, one 2000, two 100s, one 50, four 10s,
    // one 5 and one 1.
    for (const auto& c : cases) {
        const BreakdownResult r = BreakdownAmounts({c.Row}, denoms);
        EXPECT_EQ(r.Counts, c.Counts) << c.Label;
        EXPECT_EQ(r.TotalText, c.Total) << c.Label;
        EXPECT_EQ(r.RemainderText, "0") << c.Label;
    }

    denoms[0].CaptionText = "5000000000";  // a value beyond 32 bits
    // Cut to 32 bits the value would be 705,032,704 and would be paid once. Kept whole it is
    // larger than the row, so the 5000s pay 199,999 times.
    EXPECT_EQ(BreakdownAmounts({"999,999,999"}, denoms).Counts[1], 199999);
    EXPECT_EQ(BreakdownAmounts({"12000000000"}, denoms).Counts[0], 2);

    // Currency ends at 922,337,203,685,477.5807, so this row is the first whole number beyond it.
    EXPECT_THROW(BreakdownAmounts({"922337203685478"}, denoms), rtl::EConvertError);
}

TEST(BreakdownAmounts, RowWithoutDigitsCountsAsZero)
{
    const BreakdownResult r = BreakdownAmounts({"abc", "", WorkedRows[0]}, InitialDenominations());
    EXPECT_EQ(r.TotalText, "12,345");
}

TEST(MakeAmountRow, RoundsHalfToEvenGroupsAndPadsToFifteen)
{
    const struct {
        const char* Label;
        long double Value;
        const char* Shown;
    } cases[] = {
        {"zero", 0, "0"},
        {"one group", 1234, "1,234"},
        {"two groups", 1234567, "1,234,567"},
        {"largest", 999999999, "999,999,999"},
        {"negative", -1234, "-1,234"},
        {"2.5 to the even 2", 2.5L, "2"},
        {"3.5 to the even 4", 3.5L, "4"},
        {"0.4 down", 0.4L, "0"},
        {"-0.4 without a sign", -0.4L, "0"},
        {"1234.5 to the even 1234", 1234.5L, "1,234"},
        {"1235.5 to the even 1236", 1235.5L, "1,236"},
        {"smallest", -999999999, "-999,999,999"},
    };
    for (const auto& c : cases) {
        // The halves are exact in binary, so these cases are true ties.
        const std::string row = MakeAmountRow(rtl::Currency::FromExtended(c.Value));
        EXPECT_EQ(row.size(), 15u) << c.Label;
        EXPECT_EQ(row.substr(15 - std::string(c.Shown).size()), c.Shown) << c.Label;
        // Nothing but blanks may stand before the figure: "1,234" has five characters and starts
        // at index 10.
        EXPECT_EQ(row.find_first_not_of(' '), 15 - std::string(c.Shown).size()) << c.Label;
    }
}

TEST(DenomSet, TheCaptionsAsValuesWithTheirUse)
{
    auto captions = InitialDenominations();
    captions[0].InUse = false;
    const DenomSet denoms = captions;
    const std::int64_t values[] = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
    for (std::size_t k = 0; k < denoms.size(); ++k) {
        EXPECT_EQ(denoms[k].Yen, values[k]) << k;
        EXPECT_EQ(denoms[k].InUse, captions[k].InUse) << k;
        // DenomCaption must give back the caption the value was read from, its leading blanks
        // included.
        EXPECT_EQ(DenomCaption(denoms[k].Yen), captions[k].CaptionText) << k;
    }
    captions[4].CaptionText = "50O";  // a letter O among the digits
    // Captions are read strictly: the bad one throws and is not taken as 50, whereas a row skips
    // what is no digit.
    EXPECT_THROW(DenomSet{captions}, rtl::EConvertError);
}

TEST(RowAmount, DigitsBeforeThePointWhateverSurroundsThem)
{
    const struct {
        const char* Row;
        std::int64_t Amount;
    } cases[] = {
        {"         12,345", 12345},
        {"", 0},
        {"abc", 0},
        {"1,234.99", 1234},
        {".5", 0},
        {"-500", 500},
        {"\x82\x50\x82\x51", 0},  // full-width digits in code page 932 are no digits here
        {"999,999,999", 999999999},
        {"12,345,678,901", 12345678901},  // past nine digits, the general road
    };
    // "1,234.99" gives 1234: the comma is passed over and reading stops at the point, without
    // rounding.
    for (const auto& c : cases) EXPECT_EQ(RowAmount(c.Row), c.Amount) << c.Row;
    EXPECT_THROW(RowAmount("922337203685478"), rtl::EConvertError);
}
