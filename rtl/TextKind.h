#pragma once
// What a file's first bytes tell about the text it holds: files that are not
// text at all, told by their signatures, and text in UTF-16, turned into
// UTF-8 piece by piece. Shared by every route that reads a file as text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace rtl {

// The bytes a file needs for BinaryFileKind to tell every kind.
constexpr std::size_t SignatureBytes = 8;

// The kind of a file that is not text, told by its first bytes: "PDF",
// "ZIP", "PNG", "JPEG", "GIF", "OLE2", "gzip", "ELF"; no value for others.
std::optional<std::string> BinaryFileKind(std::string_view FirstBytes);

// The failure of a file that is not text; its message names the kind, as
// テキストファイルではありません（PDF）.
const std::error_category& NotTextCategory();

// Throws a std::system_error of NotTextCategory naming Path when FirstBytes
// start like a file that is not text.
void RefuseFileThatIsNotText(std::string_view FirstBytes, const std::string& Path);

// The first read of a file read as text: reads from Fd into Buffer until it
// holds SignatureBytes bytes or the file ends, and refuses a file that is
// not text as RefuseFileThatIsNotText does. Returns the bytes read.
std::size_t ReadTextStart(int Fd, char* Buffer, std::size_t Size, const std::string& Path);

// UTF-16 text turned into UTF-8 piece by piece: ASCII characters stay the
// same bytes, and no other character gives an ASCII byte (where a UTF-16
// code unit would: the kana's 0x30, a kanji's 0x1A). Halves of a pair that
// never meet become U+FFFD.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(bool bigEndian)
        : bigEndian_(bigEndian)
    {}

    // Recognises UTF-16 at the start of a text: its byte order mark, which
    // it passes over; else the NUL bytes that ASCII characters carry on one
    // side, counted over the first 4 KiB as a whole, so that a text may
    // start with kanji.
    static std::optional<Utf16ToUtf8> Recognise(std::string_view& start);

    // No half of a character is waiting for the next bytes.
    bool AtCharacterStart() const { return !oddByte_ && highSurrogate_ == 0; }

    // The UTF-8 of bytes, after those given before; valid until the next call.
    std::string_view Convert(std::string_view bytes);

private:
    void Unit(char32_t u);
    void Put(char32_t c);

    bool bigEndian_;
    std::optional<unsigned char> oddByte_;
    char32_t highSurrogate_ = 0;
    std::string out_;
};

}  // namespace rtl
