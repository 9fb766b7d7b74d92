// Code page 932 into UTF-8 on Windows: the system's own table through
// UTF-16, a byte that starts no character of it becoming U+FFFD as iconv
// gives on POSIX systems.
#include <string>

#include "rtl/Cp932.h"
#include "rtl/Win32.h"

namespace rtl {

namespace {

constexpr UINT CodePage932 = 932;

// Appends the UTF-8 of bytes; false, appending nothing, when a byte of them
// is not part of a character of the code page.
bool AppendConverted(std::string& out, std::string_view bytes)
{
    if (bytes.empty()) return true;
    const int in = static_cast<int>(bytes.size());
    const int wideSize = ::MultiByteToWideChar(CodePage932, MB_ERR_INVALID_CHARS, bytes.data(), in, nullptr, 0);
    if (wideSize <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(CodePage932, MB_ERR_INVALID_CHARS, bytes.data(), in, wide.data(), wideSize);
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, out.data() + at, size, nullptr, nullptr);
    return true;
}

// Single bytes that Windows's table maps to control and private-use
// characters of its own, where iconv's has none.
bool UndefinedSingleByte(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// Converted a character at a time: each that fails gives U+FFFD for its first
// byte, and the conversion goes on after it.
void AppendByCharacter(std::string& out, std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = IsDBCSLeadByte(b) && i + 1 < bytes.size() ? 2 : 1;
        if (!UndefinedSingleByte(b) && AppendConverted(out, bytes.substr(i, length))) {
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
}

}  // namespace

std::string Cp932ToUtf8(std::string_view bytes)
{
    // In pieces of whole characters; a piece that fails as a whole goes a
    // character at a time.
    constexpr std::size_t Piece = 1 << 16;
    std::string out;
    out.reserve(bytes.size());
    std::size_t start = 0;
    bool undefined = false;
    for (std::size_t i = 0; i <= bytes.size();) {
        if (i == bytes.size() || i - start >= Piece) {
            const std::string_view piece = bytes.substr(start, i - start);
            if (undefined || !AppendConverted(out, piece)) AppendByCharacter(out, piece);
            start = i;
            undefined = false;
            if (i == bytes.size()) break;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        undefined = undefined || UndefinedSingleByte(b);
        i += IsDBCSLeadByte(b) && i + 1 < bytes.size() ? 2 : 1;
    }
    return out;
}

}  // namespace rtl
