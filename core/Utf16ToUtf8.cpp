#include "core/Utf16ToUtf8.h"

#include <algorithm>
#include <cstddef>
#include <utility>

std::optional<Utf16ToUtf8> Utf16ToUtf8::Recognise(std::string_view& start)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(start[i]); };
    if (start.size() >= 2 && ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF))) {
        const bool bigEndian = at(0) == 0xFE;
        start.remove_prefix(2);
        return Utf16ToUtf8(bigEndian);
    }
    // ASCII characters (digits, separators, line ends) carry a NUL byte on
    // one side: the high byte of their code unit. Kanji and kana seldom do,
    // and 8-bit text has few NUL bytes if any: at least a quarter of the
    // units must have one, on one side only but for a few.
    const std::size_t units = std::min<std::size_t>(start.size(), 4096) / 2;
    if (units == 0) return std::nullopt;
    std::size_t nulHigh[2] = {0, 0};  // [0]: as little-endian high bytes, [1]: as big-endian
    for (std::size_t i = 0; i < units; ++i) {
        nulHigh[0] += at(2 * i + 1) == 0;
        nulHigh[1] += at(2 * i) == 0;
    }
    for (const bool bigEndian : {false, true}) {
        const std::size_t one = nulHigh[bigEndian ? 1 : 0], other = nulHigh[bigEndian ? 0 : 1];
        if (one > 0 && other * 4 <= one && one * 4 >= units) return Utf16ToUtf8(bigEndian);
    }
    return std::nullopt;
}

std::string_view Utf16ToUtf8::Convert(std::string_view bytes)
{
    out_.clear();
    for (const char b : bytes) {
        if (!oddByte_) {
            oddByte_ = static_cast<unsigned char>(b);
            continue;
        }
        const unsigned char first = *oddByte_, second = static_cast<unsigned char>(b);
        oddByte_.reset();
        Unit(bigEndian_ ? (first << 8 | second) : (second << 8 | first));
    }
    return out_;
}

void Utf16ToUtf8::Unit(char32_t u)
{
    if (highSurrogate_ != 0) {
        const char32_t high = std::exchange(highSurrogate_, 0);
        if (u >= 0xDC00 && u <= 0xDFFF) return Put(0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
        Put(0xFFFD);
    }
    if (u >= 0xD800 && u <= 0xDBFF) highSurrogate_ = u;
    else Put(u >= 0xDC00 && u <= 0xDFFF ? 0xFFFD : u);
}

void Utf16ToUtf8::Put(char32_t c)
{
    const auto byte = [this](char32_t b) { out_ += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F));
    }
}
