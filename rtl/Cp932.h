#pragma once
// Helpers for 8-bit texts in code page 932 (Shift-JIS).
#include <string>
#include <string_view>

namespace rtl {

// True for a byte that starts a double-byte character (0x81–0x9F, 0xE0–0xFC).
constexpr bool IsDBCSLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Maps the full-width forms of ASCII (digits, letters, signs and punctuation,
// "＄", "￥" to the byte 0x5C) and the ideographic space to their single-byte
// forms; every other byte is kept.
std::string ToHalfWidth(std::string_view text);

// True when text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view text);

// UTF-8 of code page 932 bytes; a byte the code page does not define
// becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view bytes);

}  // namespace rtl
