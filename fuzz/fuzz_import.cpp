// The import of any bytes into any room: the file import gives what splitting
// the file into lines, staging them and importing the staged text gives, and
// both give what a plain reading of the import rules gives. The imports with
// names give the same rows, and the file and the staged text the same names,
// each valid UTF-8 of at most 40 characters. The same characters in a UTF-16
// file give what their UTF-8 gives.
//
// Input: one byte for the room, one for padding that puts the rest on the
// edge of the file import's 64 KiB read (from two 64-byte windows before it
// to the edge itself), then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/RQ_Kyotu.h"
#include "core/Breakdown.h"
#include "core/ImportScannerDetail.h"
#include "core/RowName.h"
#include "core/Utf16ToUtf8.h"
#include "rtl/Cp932.h"
#include "scratch_file.h"

namespace {

// The import rules read as plainly as possible: split at CR LF and TAB, take
// the digits before the first "." of each cell's first 4096 bytes.
std::vector<std::string> PlainImport(std::string_view text, std::int32_t room)
{
    std::vector<std::string> rows;
    std::string expanded;
    for (const char c : text) {
        if (c == '\t') expanded += "\r\n";
        else expanded += c;
    }
    std::string_view rest = expanded;
    while (!rest.empty() && static_cast<std::int32_t>(rows.size()) < room) {
        const auto end = rest.find("\r\n");
        const std::string digits = ExtractIntDigits(rest.substr(0, end).substr(0, ImportLineLimit));
        if (!digits.empty() && digits.size() <= MaxImportDigits) rows.push_back(MakeAmountRow(rtl::StrToCurr(digits)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    }
    return rows;
}

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckResult(const ImportResult& r, std::int32_t room)
{
    Check(static_cast<std::int64_t>(r.NewRows.size()) <= std::max(room, 0));
    Check(r.Filled == (room > 0 && static_cast<std::int64_t>(r.NewRows.size()) == room));
    for (const std::string& row : r.NewRows) {
        Check(row.size() == static_cast<std::size_t>(RowWidth));
        const std::string digits = ExtractIntDigits(row);
        Check(!digits.empty() && digits.size() <= MaxImportDigits);
    }
}

// Each byte as the character of that number (Latin-1), in UTF-8 or in
// UTF-16 with a byte order mark.
std::string Latin1AsUtf8(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | b >> 6);
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::string Latin1AsUtf16(std::string_view bytes, bool bigEndian)
{
    std::string text = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : bytes) {
        text += bigEndian ? '\0' : c;
        text += bigEndian ? c : '\0';
    }
    return text;
}

// A file's lines as staged text.
std::string Staged(std::string_view bytes)
{
    std::string staged;
    for (const std::string& line : SplitFileLines(bytes)) staged += line + "\r\n";
    return staged;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::int32_t room = static_cast<std::int32_t>(data[0]) - 4;
    std::string bytes;
    if (data[1] >= 0x80) bytes.assign((1u << 16) - 128 + (data[1] & 0x7f), 'x');
    bytes.append(reinterpret_cast<const char*>(data) + 2, size - 2);

    const ImportResult direct = ImportRowsFromText(bytes, room);
    CheckResult(direct, room);
    Check(direct.NewRows == PlainImport(bytes, room));

    const std::string staged = Staged(bytes);
    const ImportResult fromText = ImportRowsFromText(staged, room);
    Check(fromText.NewRows == PlainImport(staged, room));

    // A first empty line gives no row; the file gives what its staged lines
    // give unless its first 4 KiB hold so many NUL bytes on one side that it
    // is taken for UTF-16.
    const std::string fileBytes = "\r\n" + bytes;
    std::string_view start = fileBytes;
    const NamedImportResult namedText = ImportNamedRowsFromText(staged, room);
    Check(namedText.NewRows == fromText.NewRows && namedText.Names.size() == namedText.NewRows.size());
    if (!Utf16ToUtf8::Recognise(start)) {
        const std::string file = WriteFile(fileBytes);
        const ImportResult fromFile = ImportRowsFromFile(file, room);
        CheckResult(fromFile, room);
        Check(fromFile.NewRows == fromText.NewRows && fromFile.Filled == fromText.Filled);
        const NamedImportResult namedFile = ImportNamedRowsFromFile(file, room);
        Check(namedFile.NewRows == fromText.NewRows && namedText.Names == namedFile.Names);
    }
    for (const std::string& name : namedText.Names) {
        Check(rtl::IsUtf8(name) && CleanRowName(name) == name);
        Check(static_cast<std::size_t>(
                  std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; })) <= MaxNameChars);
    }

    const ImportResult fromUtf8 = ImportRowsFromText(Staged(Latin1AsUtf8(bytes)), room);
    for (const bool bigEndian : {false, true}) {
        const ImportResult fromUtf16 = ImportRowsFromFile(WriteFile(Latin1AsUtf16(bytes, bigEndian)), room);
        Check(fromUtf16.NewRows == fromUtf8.NewRows && fromUtf16.Filled == fromUtf8.Filled);
    }
    return 0;
}
