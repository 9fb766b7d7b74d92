/*
 * Table-driven checks of code page 932 handling at byte level: IsDBCSLeadByte tells which bytes
 * open a two-byte character, and ToHalfWidth turns two-byte forms of ASCII characters into single
 * bytes. The second relies on the idea of the first, since text can be split into characters just
 * by walking from its start.
 */
#include <gtest/gtest.h>

#include "rtl/Cp932.h"

TEST(Cp932, LeadBytesAreTheTwoRangesOnly)
{
    const struct {
        const char* label;
        unsigned char byte;
        bool lead;
    } cases[] = {
        {"NUL", 0x00, false},
        {"ASCII", 0x7F, false},
        {"below the first range", 0x80, false},
        {"first range start", 0x81, true},
        {"first range end", 0x9F, true},
        {"katakana start", 0xA0, false},
        {"katakana end", 0xDF, false},
        {"second range start", 0xE0, true},
        {"second range end", 0xFC, true},
        {"past the second range", 0xFD, false},
        {"last byte", 0xFF, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::IsDBCSLeadByte(c.byte), c.lead) << c.label;
}

TEST(Cp932, HalfWidthMapsFullWidthAsciiOnly)
{
    // In the last row 0x82 0x82 is taken first and becomes b, leaving 0x50 as a plain P; pairing
    // the last two bytes instead would give the digit 1.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"\x82\x50\x82\x51\x81\x43\x82\x52\x82\x53\x82\x54", "12,345"},  // １２，３４５
        {"\x81\x7C\x82\x53\x81\x44\x82\x54", "-4.5"},                    // －４．５
        {"\x81\x90\x82\x4F\x81\x8F\x82\x58", "$0\\9"},                   // ＄０￥９
        {"\x81\x40\x81\x7B\x82\x60\x82\x9A", " +Az"},                    // 　＋Ａｚ
        {"\x88\x9F\x82\xA0"
         "12",
         "\x88\x9F\x82\xA0"
         "12"},                    // 亜あ stay
        {"\xB1\x31", "\xB1\x31"},  // half-width katakana stays
        {"\x82", "\x82"},          // a lone lead byte at the end
        {"\x82\x82\x50", "bP"},    // pairs are taken from the left
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::ToHalfWidth(c.in), c.out) << c.in;
}
