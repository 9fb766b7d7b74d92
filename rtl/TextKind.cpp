/*
 * Recognises files that are not text by their leading bytes and reports them as exceptions.
 * ReadTextStart fills the caller's buffer and hands it to RefuseFileThatIsNotText, which throws
 * the position in Kinds of what BinaryFileKind found. The category's message turns that number
 * back into the kind.
 */
#include "rtl/TextKind.h"

#include <algorithm>
#include <array>

#include "rtl/File.h"

namespace rtl {

namespace {

struct Signature {
    std::string_view Start;
    const char* Kind;
};

// Kinds in the order of NotTextCategory's values, from 1.
constexpr std::array<const char*, 8> Kinds = {"PDF", "ZIP", "PNG", "JPEG", "GIF", "OLE2", "gzip", "ELF"};

using namespace std::string_view_literals;
// A Kind missing from Kinds would show as "?" in the message. "\x7F" stands apart from "ELF"
// because the escape would take in the E as a hex digit.
const std::array<Signature, 11> Signatures = {{
    {"%PDF-"sv, "PDF"},
    {"PK\x03\x04"sv, "ZIP"},  // xlsx, docx, ods and other archives
    {"PK\x05\x06"sv, "ZIP"},  // an empty archive
    {"PK\x07\x08"sv, "ZIP"},  // an archive written as a stream
    {"\x89PNG\r\n\x1a\n"sv, "PNG"},
    {"\xFF\xD8\xFF"sv, "JPEG"},
    {"GIF87a"sv, "GIF"},
    {"GIF89a"sv, "GIF"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "OLE2"},  // xls, doc
    {"\x1F\x8B"sv, "gzip"},
    {"\x7F"
     "ELF"sv,
     "ELF"},
}};

class NotText : public std::error_category {
public:
    const char* name() const noexcept override { return "not text"; }
    std::string message(int value) const override
    {
        const char* kind = value >= 1 && value <= static_cast<int>(Kinds.size()) ? Kinds[value - 1] : "?";
        return std::string("テキストファイルではありません（") + kind + "）";
    }
};

}  // namespace

std::optional<std::string> BinaryFileKind(std::string_view firstBytes)
{
    // Input shorter than a signature, even empty, compares unequal.
    for (const Signature& s : Signatures)
        if (firstBytes.substr(0, s.Start.size()) == s.Start) return std::string(s.Kind);
    return std::nullopt;
}

const std::error_category& NotTextCategory()
{
    static const NotText Category;
    return Category;
}

void RefuseFileThatIsNotText(std::string_view firstBytes, const std::string& path)
{
    const std::optional<std::string> kind = BinaryFileKind(firstBytes);
    if (!kind) return;
    // Counted from 1, since 0 means no error: "PNG" at index 2 gives 3.
    const auto value = std::find(Kinds.begin(), Kinds.end(), *kind) - Kinds.begin() + 1;
    throw std::system_error(static_cast<int>(value), NotTextCategory(), path);
}

std::size_t ReadTextStart(int fd, char* buffer, std::size_t size, const std::string& path)
{
    std::size_t done = 0;
    // Repeats because a read may return few bytes; n starts at 1 only to enter the loop.
    for (std::size_t n = 1; n > 0 && done < std::min(size, SignatureBytes); done += n)
        n = ReadSome(fd, buffer + done, size - done, path);
    RefuseFileThatIsNotText(std::string_view(buffer, done), path);
    return done;
}

}  // namespace rtl
