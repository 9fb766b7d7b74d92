#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/NumFormat.h"

TEST(Format, RoundsHalfAwayFromZeroOnEighteenSignificantDigits)
{
    const struct { const char* pattern; int width, precision; long double value; const char* text; } cases[] = {
        {"%*.*f", 0, 2, 2.675L, "2.68"},  // the long double nearest 2.675 is read as 2.675
        {"%*.*f", 0, 2, 1.005L, "1.01"},
        {"%*.*f", 0, 2, 2.675, "2.67"},   // the double is 2.67499999999999982…
        {"%*.*f", 0, 0, 2.5L, "3"},
        {"%*.*f", 0, 0, -2.5L, "-3"},
        {"%*.*f", 0, 0, 0.4L, "0"},
        {"%*.*f", 0, 0, -0.4L, "0"},
        {"%*.*f", 0, 3, 0.0L, "0.000"},
        {"%*.*f", 0, 1, 9.96L, "10.0"},
        {"%*.*f", 0, 2, 0.005L, "0.01"},
        {"%*.*f", 0, 2, 0.0049L, "0.00"},
        {"%*.*n", 0, 0, 1234567.0L, "1,234,567"},
        {"%*.*n", 0, 2, -1234.5L, "-1,234.50"},
        {"%*.*n", 0, 0, 999.5L, "1,000"},
        {"%*.*n", 0, 0, 123456789.5L, "123,456,790"},
        {"%*.*n", 0, 5, 1234.56789012L, "1,234.56789"},
        {"%*.*n", 0, 0, 1e20L, "100,000,000,000,000,000,000"},
        {"%*.*f", 8, 2, 1.5L, "    1.50"},
        {"%-*.*f", 8, 2, -1.5L, "-1.50   "},
        {"%*.*f", 2, 2, 123.0L, "123.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::Format(c.pattern, c.width, c.precision, c.value), c.text)
            << c.pattern << ' ' << c.precision << ' ' << static_cast<double>(c.value);
}

TEST(Format, NonFiniteValuesAndUnknownPatterns)
{
    EXPECT_EQ(rtl::Format("%*.*f", 0, 2, std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(rtl::Format("%*.*n", 0, 2, std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(rtl::Format("%*.*n", 0, 2, -std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_THROW(rtl::Format("%d", 0, 0, 1), std::invalid_argument);
}

TEST(FormatFloat, FourteenDecimalsAtMostWithoutTrailingZeros)
{
    const struct { long double value; const char* text; } cases[] = {
        {0, "0"}, {1234.5L, "1234.5"}, {0.25L, "0.25"}, {1e-15L, "0"}, {5e-15L, "0.00000000000001"},
        {0.1L, "0.1"}, {1.23456789012345678L, "1.23456789012346"}, {-7.0L, "-7"},
        {999999999.0L, "999999999"}, {1e20L, "100000000000000000000"}, {0.000000001L, "0.000000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::FormatFloat("0.##############", c.value), c.text);
    EXPECT_EQ(rtl::FormatFloat("0", 2.5L), "3");
    EXPECT_THROW(rtl::FormatFloat("#,##0", 1), std::invalid_argument);
}

TEST(StrToFloat, AcceptsSignDigitsAndOnePointOnly)
{
    const struct { const char* text; long double value; } good[] = {
        {"0", 0}, {"12", 12}, {"-12.5", -12.5L}, {"+3", 3}, {".5", 0.5L}, {"5.", 5}, {".", 0}, {"-.", 0},
        {"00012.50", 12.5L}, {"1.005", 1.005L},
    };
    for (const auto& c : good) EXPECT_EQ(rtl::StrToFloat(c.text), c.value) << c.text;
    for (const char* text : {"", "-", "+", "1.2.3", " 1", "1 ", "1e5", "1,234", "--1", "0x10", "inf", "nan"})
        EXPECT_THROW(rtl::StrToFloat(text), rtl::EConvertError) << '"' << text << '"';
}

TEST(StrToFloat, ReadsBackWhatFormatWrites)
{
    using Limits = std::numeric_limits<long double>;
    for (const long double v : {0.1L, 2.675L, -1234.5678L, 999999999.99L, 1e-10L, 123456789012345.0L,
                                Limits::max(), -Limits::max(), Limits::min(), Limits::denorm_min()}) {
        for (int decimals : {0, 2, 5, 14}) {
            const std::string text = rtl::Format("%-*.*f", 0, decimals, v);
            EXPECT_EQ(rtl::Format("%-*.*f", 0, decimals, rtl::StrToFloat(text)), text);
        }
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds)
{
    EXPECT_EQ(rtl::Trim("  1,234\t\r\n"), "1,234");
    EXPECT_EQ(rtl::Trim(" a b "), "a b");
    EXPECT_EQ(rtl::Trim("   "), "");
    EXPECT_EQ(rtl::Trim("\x01\t\r\n 5\x1f"), "5");
}
