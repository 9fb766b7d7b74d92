/*
 * Checks two string helpers that work byte by byte: one keeps the ASCII digits before the first
 * ASCII point, the other fits a text to a width from the right.
 */
#include <gtest/gtest.h>

#include "common/RQ_Kyotu.h"

TEST(ExtractIntDigits, KeepsTheDigitsBeforeTheFirstPoint)
{
    const struct {
        std::string In, Out;
    } cases[] = {
        {"", ""},
        {"1,234", "1234"},
        {"         12,345", "12345"},
        {"-500", "500"},
        {"12.75", "12"},
        {".5", ""},
        {"1.2.3", "1"},
        {"abc", ""},
        {"100,200", "100200"},
        {"123\t456", "123456"},
        {"0012", "0012"},
        {"\x82\x50\x82\x51\x82\x52", ""},  // full-width １２３
        {"\\1,000-", "1000"},
        {"1\x81\x44"
         "5",
         "15"},  // full-width point does not stop
        {"\xA1"
         "7",
         "7"},
        {std::string("4\0"
                     "2",
                     3),
         "42"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractIntDigits(c.In), c.Out) << c.In;
}

TEST(RightJustify, PadsWithAtMostThirtySpacesOrCutsOnTheLeft)
{
    const struct {
        int Width;
        std::string In, Out;
    } cases[] = {
        {15, "1,234", std::string(10, ' ') + "1,234"},
        {15, "", std::string(15, ' ')},
        {15, "-999,999,999", "   -999,999,999"},
        {5, "12345", "12345"},
        {3, "12345", "345"},
        {0, "abc", ""},
        {-1, "abc", ""},
        {0, "", ""},
        {40, "abc", std::string(30, ' ') + "abc"},
        {1, "\x82\x50", "\x50"},
    };
    for (const auto& c : cases) EXPECT_EQ(RightJustify(c.Width, c.In), c.Out) << c.Width << ' ' << c.In;
}
