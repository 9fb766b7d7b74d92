#include <gtest/gtest.h>

#include "rtl/Cp932.h"

TEST(Cp932, LeadBytesAreTheTwoRangesOnly)
{
    const struct {
        const char* Label;
        unsigned char Byte;
        bool Lead;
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
    for (const auto& c : cases) EXPECT_EQ(rtl::IsDBCSLeadByte(c.Byte), c.Lead) << c.Label;
}

TEST(Cp932, HalfWidthMapsFullWidthAsciiOnly)
{
    const struct {
        const char* In;
        const char* Out;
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
    for (const auto& c : cases) EXPECT_EQ(rtl::ToHalfWidth(c.In), c.Out) << c.In;
}

// One table for every system: the system's own converter (iconv, or
// Windows's code page 932) gives the same text for each case.
TEST(Cp932, ToUtf8GivesTheSameTextOnEverySystem)
{
    const struct {
        const char* Label;
        const char* In;
        const char* Out;
    } cases[] = {
        {"ASCII with backslash and tilde", "a\\~1", "a\\~1"},
        {"half-width katakana", "\xB1\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},     // ｱﾟ
        {"kanji and kana", "\x88\x9F\x82\xA0", "\xE4\xBA\x9C\xE3\x81\x82"},  // 亜あ
        {"wave dash as in code page 932", "\x81\x60", "\xEF\xBD\x9E"},       // U+FF5E
        {"full-width minus, cent, not", "\x81\x7C\x81\x91\x81\xCA", "\xEF\xBC\x8D\xEF\xBF\xA0\xEF\xBF\xA2"},
        {"NEC special: circled one", "\x87\x40", "\xE2\x91\xA0"},
        {"IBM extension: small roman one", "\xFA\x40", "\xE2\x85\xB0"},
        {"NEC-selected IBM extension", "\xED\x40", "\xE7\xBA\x8A"},  // U+7E8A
        {"user-defined area", "\xF0\x40", "\xEE\x80\x80"},           // U+E000
        {"bytes no character starts", "\x80|\xA0|\xFD|\xFE|\xFF",
         "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD"},
        {"lead byte with a trail byte outside the range", "\x81\x20x", "\xEF\xBF\xBD x"},
        {"unassigned pair", "\x85\x40", "\xEF\xBF\xBD@"},
        {"lead byte at the end", "1\x82", "1\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::Cp932ToUtf8(c.In), c.Out) << c.Label;
    // Past the pieces a long text is converted in, a pair across their edge.
    const std::string longText = std::string((1 << 16) - 1, 'a') + "\x88\x9F" + "\x80";
    EXPECT_EQ(rtl::Cp932ToUtf8(longText), std::string((1 << 16) - 1, 'a') + "\xE4\xBA\x9C\xEF\xBF\xBD");
    // Over several pieces the bytes that grow the most: a half-width kana
    // becomes three bytes, as does a byte that starts no character.
    std::string kanaUtf8;
    for (int i = 0; i < 3 << 16; ++i) kanaUtf8 += "\xEF\xBD\xB1";
    EXPECT_EQ(rtl::Cp932ToUtf8(std::string(3 << 16, '\xB1') + "\x80"), kanaUtf8 + "\xEF\xBF\xBD");
}
