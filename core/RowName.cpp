// The optional name beside a row: how it is cleaned, and read from import
// text.
#include "core/RowName.h"

#include <algorithm>

#include "core/ImportScanner.h"
#include "rtl/Cp932.h"

namespace {

// One character of well-formed UTF-8 text and its length in bytes.
struct Utf8Char {
    char32_t Code;
    std::size_t Length;
};

Utf8Char FirstChar(std::string_view text)
{
    const auto b = static_cast<unsigned char>(text[0]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t i = 1; i < length && i < text.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return {code, std::min(length, text.size())};
}

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

bool IsTrimmed(char32_t c)
{
    switch (c) {
    case U' ':
    case U'\u3000':  // spaces
    case U'"':
    case U'\'':  // quotes
    case U',':
    case U'\uFF0C':  // commas
    case U'\\':
    case U'\u00A5':
    case U'\uFFE5':  // backslash and yen signs
    case U'-':
    case U':':
    case U'\uFF1A':
    case U'\uFEFF':  // a byte order mark
        return true;
    default: return IsControl(c);
    }
}

// A cell the import cut at its byte limit may end inside a UTF-8
// character: without those bytes it is still UTF-8, not code page 932.
std::string_view WithoutCutCharacter(std::string_view text)
{
    if (text.size() < ImportLineLimit) return text;
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto b = static_cast<unsigned char>(text[text.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? text.substr(0, text.size() - back) : text;
    }
    return text;
}

}  // namespace

std::string CleanRowName(std::string_view Text)
{
    const std::string_view whole = WithoutCutCharacter(Text);
    const std::string valid = rtl::IsUtf8(whole) ? std::string(whole) : rtl::Cp932ToUtf8(Text);
    std::string_view text = valid;
    while (!text.empty() && IsTrimmed(FirstChar(text).Code)) text.remove_prefix(FirstChar(text).Length);
    std::string name;
    std::size_t keptLength = 0;  // the name up to its last character that is not trimmed
    for (std::size_t chars = 0; !text.empty() && chars < MaxNameChars; ++chars) {
        const Utf8Char c = FirstChar(text);
        if (IsControl(c.Code)) name += ' ';
        else name.append(text.substr(0, c.Length));
        if (!IsTrimmed(c.Code)) keptLength = name.size();
        text.remove_prefix(c.Length);
    }
    name.resize(keptLength);
    return name;
}

bool IsBlankRowName(std::string_view Text)
{
    // ASCII is the same in both readings of the text.
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const auto b = static_cast<unsigned char>(Text[i]);
        if (b >= 0x80) return CleanRowName(Text.substr(i)).empty();
        if (!IsTrimmed(b)) return false;
    }
    return true;
}
