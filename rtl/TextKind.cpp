#include "rtl/TextKind.h"

#include <algorithm>
#include <array>

#include "rtl/File.h"

namespace rtl {

namespace {

struct Signature {
    std::string_view start;
    const char* kind;
};

// Kinds in the order of NotTextCategory's values, from 1.
constexpr std::array<const char*, 8> Kinds = {"PDF", "ZIP", "PNG", "JPEG", "GIF", "OLE2", "gzip", "ELF"};

using namespace std::string_view_literals;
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

std::optional<std::string> BinaryFileKind(std::string_view FirstBytes)
{
    for (const Signature& s : Signatures)
        if (FirstBytes.substr(0, s.start.size()) == s.start) return std::string(s.kind);
    return std::nullopt;
}

const std::error_category& NotTextCategory()
{
    static const NotText category;
    return category;
}

void RefuseFileThatIsNotText(std::string_view FirstBytes, const std::string& Path)
{
    const std::optional<std::string> kind = BinaryFileKind(FirstBytes);
    if (!kind) return;
    const auto value = std::find(Kinds.begin(), Kinds.end(), *kind) - Kinds.begin() + 1;
    throw std::system_error(static_cast<int>(value), NotTextCategory(), Path);
}

std::size_t ReadTextStart(int Fd, char* Buffer, std::size_t Size, const std::string& Path)
{
    std::size_t done = 0;
    for (std::size_t n = 1; n > 0 && done < std::min(Size, SignatureBytes); done += n)
        n = ReadSome(Fd, Buffer + done, Size - done, Path);
    RefuseFileThatIsNotText(std::string_view(Buffer, done), Path);
    return done;
}

}  // namespace rtl
