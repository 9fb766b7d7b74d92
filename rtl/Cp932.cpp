/*
 * Works on the raw bytes, with no converter: one part checks UTF-8 a sequence at a time, the other
 * shortens full-width characters to single bytes. Both step over whole characters, so the second
 * byte of a pair is not taken for a character of its own.
 */
#include "rtl/Cp932.h"

namespace rtl {

namespace {

// Single-byte form of the double-byte character lead/trail, or 0 for none.
char HalfWidthOf(unsigned char lead, unsigned char trail)
{
    if (lead == 0x82) {
        // Digits and letters lie in unbroken runs, so the distance from the run's start is enough:
        // 0x82 0x51 is 2 past 0x4F and gives '2'.
        if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
        if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + (trail - 0x60));
        if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + (trail - 0x81));
        return 0;
    }
    if (lead != 0x81) return 0;
    switch (trail) {
    case 0x40: return ' ';
    case 0x43: return ',';
    case 0x44: return '.';
    case 0x46: return ':';
    case 0x47: return ';';
    case 0x48: return '?';
    case 0x49: return '!';
    case 0x4F: return '^';
    case 0x51: return '_';
    case 0x5E: return '/';
    case 0x60: return '~';
    case 0x62: return '|';
    case 0x65: return '`';
    case 0x66: return '\'';
    case 0x68: return '"';
    case 0x69: return '(';
    case 0x6A: return ')';
    case 0x6D: return '[';
    case 0x6E: return ']';
    case 0x6F: return '{';
    case 0x70: return '}';
    case 0x7B: return '+';
    case 0x7C: return '-';
    case 0x81: return '=';
    case 0x83: return '<';
    case 0x84: return '>';
    case 0x8F: return '\\';  // ￥: the byte 0x5C, which code page 932 shows as the yen sign
    case 0x90: return '$';
    case 0x93: return '%';
    case 0x94: return '#';
    case 0x95: return '&';
    case 0x96: return '*';
    case 0x97: return '@';
    default: return 0;
    }
}

// Length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t Utf8SequenceLength(std::string_view text)
{
    // text must hold at least one byte, as the first is read unchecked; IsUtf8 calls only while
    // some are left.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(0);
    if (b < 0x80) return 1;
    // The length, and the range of the second byte that keeps the form
    // shortest and within U+10FFFF, surrogates left out.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could start only overlong forms, so they fall through to the 0 below, as does
    // a continuation byte standing first.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so that byte(1) is read only where it exists; a sequence cut off
    // by the end of the text counts as malformed.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

bool IsUtf8(std::string_view text)
{
    // An empty text passes, and so does plain ASCII.
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string ToHalfWidth(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text has no partner and is kept as it stands.
        if (IsDBCSLeadByte(lead) && i + 1 < text.size()) {
            const char half = HalfWidthOf(lead, static_cast<unsigned char>(text[i + 1]));
            if (half != 0) out += half;
            else out.append(text.substr(i, 2));
            // Skips the second byte, which may look like ASCII: in 0x83 0x5C it would otherwise be
            // read as a backslash.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace rtl
