#include "rtl/Cp932.h"

namespace rtl {

namespace {

// Single-byte form of the double-byte character lead/trail, or 0 for none.
char HalfWidthOf(unsigned char lead, unsigned char trail)
{
    if (lead == 0x82) {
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

}  // namespace

std::string ToHalfWidth(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (IsDBCSLeadByte(lead) && i + 1 < text.size()) {
            const char half = HalfWidthOf(lead, static_cast<unsigned char>(text[i + 1]));
            if (half != 0) out += half;
            else out.append(text.substr(i, 2));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace rtl
