/*
 * Checks that FormatDateTime zero-pads date and time fields and copies other characters through.
 */
#include <gtest/gtest.h>

#include "rtl/DateTime.h"

TEST(DateTime, PatternFieldsAreZeroPadded)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    // Months count from 0, so 4 prints as 05.
    t.tm_mon = 4;
    t.tm_mday = 6;
    t.tm_hour = 5;
    t.tm_min = 3;
    EXPECT_EQ(rtl::FormatDateTime("YYYYMMDDHHNN", t), "202405060503");
    EXPECT_EQ(rtl::FormatDateTime("YYYY-MM-DD x", t), "2024-05-06 x");
}
