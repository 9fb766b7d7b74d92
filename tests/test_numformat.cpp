/*
 * Checks the conversions between numbers and text: formatting with fixed decimals or digit groups,
 * formatting without trailing zeros, strict reading and trimming. Most tests run a table of cases
 * and name the failing one by its label. One test joins the two directions by formatting a value,
 * reading the text back and formatting it again. The functions are called directly, so no window
 * or application object is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/NumFormat.h"

TEST(Format, RoundsHalfAwayFromZeroOnEighteenSignificantDigits)
{
    const struct {
        const char* Label;
        const char* Pattern;
        int Width;
        int Precision;
        // A double literal is widened without gaining accuracy, so 2.675 and 2.675L reach the
        // function as different numbers and round to 2.67 and 2.68.
        long double Value;
        const char* Text;
    } cases[] = {
        {"long double 2.675 up", "%*.*f", 0, 2, 2.675L, "2.68"},  // the long double nearest 2.675 is read as 2.675
        {"1.005 up", "%*.*f", 0, 2, 1.005L, "1.01"},
        {"double 2.675 down", "%*.*f", 0, 2, 2.675, "2.67"},  // the double is 2.67499999999999982…
        {"half away from zero", "%*.*f", 0, 0, 2.5L, "3"},
        {"negative half away from zero", "%*.*f", 0, 0, -2.5L, "-3"},
        {"0.4 down", "%*.*f", 0, 0, 0.4L, "0"},
        {"-0.4 without a sign", "%*.*f", 0, 0, -0.4L, "0"},
        {"zero with decimals", "%*.*f", 0, 3, 0.0L, "0.000"},
        {"carry into a new digit", "%*.*f", 0, 1, 9.96L, "10.0"},
        {"0.005 up", "%*.*f", 0, 2, 0.005L, "0.01"},
        {"0.0049 down", "%*.*f", 0, 2, 0.0049L, "0.00"},
        {"grouped", "%*.*n", 0, 0, 1234567.0L, "1,234,567"},
        {"grouped negative decimals", "%*.*n", 0, 2, -1234.5L, "-1,234.50"},
        {"carry into a new group", "%*.*n", 0, 0, 999.5L, "1,000"},
        {"grouped half up", "%*.*n", 0, 0, 123456789.5L, "123,456,790"},
        {"grouped five decimals", "%*.*n", 0, 5, 1234.56789012L, "1,234.56789"},
        {"beyond eighteen digits", "%*.*n", 0, 0, 1e20L, "100,000,000,000,000,000,000"},
        {"right-aligned width", "%*.*f", 8, 2, 1.5L, "    1.50"},
        {"left-aligned width", "%-*.*f", 8, 2, -1.5L, "-1.50   "},
        {"width too small", "%*.*f", 2, 2, 123.0L, "123.00"},
    };
    // The width only pads: 1.50 gets four blanks to fill eight places, while 123.00 in a width of
    // 2 is shown whole.
    for (const auto& c : cases) EXPECT_EQ(rtl::Format(c.Pattern, c.Width, c.Precision, c.Value), c.Text) << c.Label;
}

TEST(Format, NonFiniteValuesAndUnknownPatterns)
{
    // Values that are not finite ignore the requested decimals and give a bare word.
    EXPECT_EQ(rtl::Format("%*.*f", 0, 2, std::numeric_limits<long double>::quiet_NaN()), "NAN");
    EXPECT_EQ(rtl::Format("%*.*n", 0, 2, std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(rtl::Format("%*.*n", 0, 2, -std::numeric_limits<long double>::infinity()), "-INF");
    // A pattern outside the supported set throws rather than being handled like printf.
    EXPECT_THROW(rtl::Format("%d", 0, 0, 1), std::invalid_argument);
}

TEST(FormatFloat, FourteenDecimalsAtMostWithoutTrailingZeros)
{
    // The fourteenth decimal is rounded, not cut: 5e-15 is half of it and goes up to
    // 0.00000000000001, while 1e-15 falls to 0.
    const struct {
        const char* Label;
        long double Value;
        const char* Text;
    } cases[] = {
        {"zero", 0, "0"},
        {"one decimal", 1234.5L, "1234.5"},
        {"two decimals", 0.25L, "0.25"},
        {"below the last decimal", 1e-15L, "0"},
        {"rounded up to the last decimal", 5e-15L, "0.00000000000001"},
        {"0.1 exactly", 0.1L, "0.1"},
        {"cut at fourteen decimals", 1.23456789012345678L, "1.23456789012346"},
        {"negative whole", -7.0L, "-7"},
        {"nine digits", 999999999.0L, "999999999"},
        {"beyond eighteen digits", 1e20L, "100000000000000000000"},
        {"small", 0.000000001L, "0.000000001"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::FormatFloat("0.##############", c.Value), c.Text) << c.Label;
    // The half goes away from zero here too, whereas an amount of 2.5 entered in the main window
    // becomes 2.
    EXPECT_EQ(rtl::FormatFloat("0", 2.5L), "3");
    EXPECT_THROW(rtl::FormatFloat("#,##0", 1), std::invalid_argument);
}

TEST(StrToFloat, AcceptsSignDigitsAndOnePointOnly)
{
    // Digits may be missing on either side of the point, or on both, and a lone point reads as 0.
    const struct {
        const char* Label;
        const char* Text;
        long double Value;
    } good[] = {
        {"zero", "0", 0},
        {"whole", "12", 12},
        {"negative decimal", "-12.5", -12.5L},
        {"plus", "+3", 3},
        {"no whole part", ".5", 0.5L},
        {"no decimals", "5.", 5},
        {"point alone", ".", 0},
        {"minus and point", "-.", 0},
        {"leading and trailing zeros", "00012.50", 12.5L},
        {"long double nearest", "1.005", 1.005L},
    };
    // The comparison is exact, so 1.005 has to give the very long double that the compiler makes
    // of the literal.
    for (const auto& c : good) EXPECT_EQ(rtl::StrToFloat(c.Text), c.Value) << c.Label;
    // The whole text must be a number: blanks, commas, exponents, hexadecimal and words are
    // refused, as is a sign with nothing after it.
    for (const char* text : {"", "-", "+", "1.2.3", " 1", "1 ", "1e5", "1,234", "--1", "0x10", "inf", "nan"})
        EXPECT_THROW(rtl::StrToFloat(text), rtl::EConvertError) << '"' << text << '"';
}

TEST(StrToFloat, ReadsBackWhatFormatWrites)
{
    using Limits = std::numeric_limits<long double>;
    // The largest and smallest long doubles make the two extremes: thousands of digits before the
    // point, and nothing but zeros at fourteen decimals.
    for (const long double v : {0.1L, 2.675L, -1234.5678L, 999999999.99L, 1e-10L, 123456789012345.0L, Limits::max(),
                                -Limits::max(), Limits::min(), Limits::denorm_min()}) {
        for (int decimals : {0, 2, 5, 14}) {
            // A width of 0 adds no padding, which the reader would refuse.
            const std::string text = rtl::Format("%-*.*f", 0, decimals, v);
            // Texts are compared, not values, because few decimals lose part of the number: 1e-10
            // with two decimals is 0.00 and cannot come back.
            EXPECT_EQ(rtl::Format("%-*.*f", 0, decimals, rtl::StrToFloat(text)), text);
        }
    }
}

TEST(Trim, RemovesBlanksAndControlCharactersAtBothEnds)
{
    EXPECT_EQ(rtl::Trim("  1,234\t\r\n"), "1,234");
    // Blanks between other characters stay.
    EXPECT_EQ(rtl::Trim(" a b "), "a b");
    EXPECT_EQ(rtl::Trim("   "), "");
    // Control characters count as blanks at both ends, from the lowest codes up to 0x1f.
    EXPECT_EQ(rtl::Trim("\x01\t\r\n 5\x1f"), "5");
}
