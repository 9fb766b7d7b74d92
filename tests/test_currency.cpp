/*
 * Checks a fixed-point money type that holds ten-thousandths in a signed 64-bit integer, so 1.5 is
 * 15000. Values enter from decimal text, from a long double or as the raw integer, and leave as
 * whole-number text. Rounding happens on entry to four decimals and again on formatting to none,
 * with ties going to the even neighbour both times.
 */
#include <gtest/gtest.h>

#include "rtl/Currency.h"

using rtl::Currency;

TEST(StrToCurr, ReadsDecimalTextRoundingHalfToEven)
{
    const struct {
        const char* Label;
        const char* Text;
        // Expected ten-thousandths; comparing the integer keeps formatting and its rounding out of
        // the check.
        std::int64_t Raw;
    } cases[] = {
        {"zero", "0", 0},
        {"whole", "1234", 12340000},
        {"spaces and leading zeros", "  00012  ", 120000},
        {"minus", "-5", -50000},
        {"plus", "+7", 70000},
        {"decimal", "1.5", 15000},
        {"no whole part", ".5", 5000},
        {"no decimals", "2.", 20000},
        {"half to the even 0", "0.00005", 0},
        {"half to the even 2", "0.00015", 2},
        {"over half", "0.000051", 1},
        {"negative half", "-0.00025", -2},
        {"largest amount", "999999999", 9999999990000},
        {"largest", "922337203685477.5807", 9223372036854775807},
        {"smallest", "-922337203685477.5808", INT64_MIN},
    };
    // Ties are judged on the ten-thousandths: 0.00015 is 1.5 of them and gives 2, while 0.000051
    // is 0.51, over half, and gives 1.
    for (const auto& c : cases) EXPECT_EQ(rtl::StrToCurr(c.Text).Raw(), c.Raw) << c.Label;
}

TEST(StrToCurr, RejectsEmptyMalformedAndOutOfRange)
{
    // Group commas are refused here although FormatCurr writes them, so grouped output does not
    // read back. The 2^124 case wraps because 10000 is 16 × 625, which makes the product a
    // multiple of 2^128.
    for (const char* text :
         {"", "   ", "-", ".", "1.2.3", "1,234", "12a", "1 2", "1e5", "922337203685477.5808", "99999999999999999999999",
          "21267647932558653966460912964485513216",  // 2^124: ten-thousandths wrap to 0 in 128 bits
          "-922337203685477.58086"})                 // rounds past the smallest
        EXPECT_THROW(rtl::StrToCurr(text), rtl::EConvertError) << '"' << text << '"';
}

TEST(FormatCurr, WholeNumberHalfToEvenWithOrWithoutGroups)
{
    const struct {
        const char* Label;
        std::int64_t Raw;
        const char* Grouped;
        const char* Plain;
    } cases[] = {
        {"zero", 0, "0", "0"},
        {"2.5 to the even 2", 25000, "2", "2"},
        {"3.5 to the even 4", 35000, "4", "4"},
        {"grouped", 12345000, "1,234", "1234"},
        {"1235.5 to the even 1236", 12355000, "1,236", "1236"},
        {"-0.4 without a sign", -4000, "0", "0"},
        {"-0.5 without a sign", -5000, "0", "0"},
        {"-1.5 to the even -2", -15000, "-2", "-2"},
        {"negative grouped", -12340000, "-1,234", "-1234"},
        {"largest amount", 9999999990000, "999,999,999", "999999999"},
        {"smallest", INT64_MIN, "-922,337,203,685,478", "-922337203685478"},
    };
    // The smallest value has no positive counterpart in 64 bits, so its digits cannot come from
    // plain negation. A result that rounds to zero loses its minus sign.
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::FormatCurr(",#0", Currency::FromRaw(c.Raw)), c.Grouped) << c.Label;
        EXPECT_EQ(rtl::FormatCurr("#0", Currency::FromRaw(c.Raw)), c.Plain) << c.Label;
        EXPECT_EQ(rtl::FormatCurr("0", Currency::FromRaw(c.Raw)), c.Plain) << c.Label;
    }
    // An unsupported format is a caller's error, hence a different exception type from the one for
    // unreadable values.
    EXPECT_THROW(rtl::FormatCurr("#,##0.00", Currency()), std::invalid_argument);
}

TEST(Currency, FromExtendedRoundsTheTenThousandthsHalfToEven)
{
    EXPECT_EQ(Currency::FromExtended(1234.5L).Raw(), 12345000);
    EXPECT_EQ(Currency::FromExtended(0.00005L).Raw(), 0);  // half: to the even 0
    EXPECT_EQ(Currency::FromExtended(0.00015L).Raw(), 2);  // half: to the even 2
    EXPECT_EQ(Currency::FromExtended(-0.00025L).Raw(), -2);
    EXPECT_EQ(Currency::FromExtended(-999999999.0L).Raw(), -9999999990000);
    // 1e30 would need 1e34 ten-thousandths, far past the 64-bit limit of about 9.2e18.
    EXPECT_THROW(Currency::FromExtended(1e30L), rtl::EConvertError);
}
