#pragma once
#include <optional>
#include <string>
#include <string_view>

// UTF-16 text turned into UTF-8 piece by piece: ASCII characters stay the
// same bytes, and no other character gives an ASCII byte (where a UTF-16
// code unit would: the kana's 0x30, a kanji's 0x1A). Halves of a pair that
// never meet become U+FFFD. Every route that reads a file as text uses it.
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
