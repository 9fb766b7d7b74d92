#include <gtest/gtest.h>

#include "rtl/Cp932.h"
#include "rtl/DateTime.h"

TEST(Cp932, LeadBytes)
{
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(rtl::IsDBCSLeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(Cp932, HalfWidthMapsFullWidthAsciiOnly)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"\x82\x50\x82\x51\x81\x43\x82\x52\x82\x53\x82\x54", "12,345"},           // １２，３４５
        {"\x81\x7C\x82\x53\x81\x44\x82\x54", "-4.5"},                              // －４．５
        {"\x81\x90\x82\x4F\x81\x8F\x82\x58", "$0\\9"},                             // ＄０￥９
        {"\x81\x40\x81\x7B\x82\x60\x82\x9A", " +Az"},                              // 　＋Ａｚ
        {"\x88\x9F\x82\xA0" "12", "\x88\x9F\x82\xA0" "12"},                        // 亜あ stay
        {"\xB1\x31", "\xB1\x31"},                                                  // half-width katakana stays
        {"\x82", "\x82"},                                                          // a lone lead byte at the end
        {"\x82\x82\x50", "bP"},                                                    // pairs are taken from the left
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::ToHalfWidth(c.in), c.out) << c.in;
}

TEST(DateTime, PatternFieldsAreZeroPadded)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 6;
    t.tm_hour = 5;
    t.tm_min = 3;
    EXPECT_EQ(rtl::FormatDateTime("YYYYMMDDHHNN", t), "202405060503");
    EXPECT_EQ(rtl::FormatDateTime("YYYY-MM-DD x", t), "2024-05-06 x");
}
