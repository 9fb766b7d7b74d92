// The sheet reader on any bytes, with any room, separator and columns: every
// line is accounted for once (taken, dropped, left out with its reason, or
// an error row); rows, names and the total agree; names are clean UTF-8 of
// at most 40 characters; and a file gives what its decoded text gives.
//
// Input: one byte for the room, one for the separator and the options, one
// for a given column, then the bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <system_error>

#include "common/RQ_Kyotu.h"
#include "core/RowName.h"
#include "rtl/Cp932.h"
#include "scratch_file.h"
#include "sheet/SheetReader.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckResult(const SheetResult& r, std::int64_t lines, std::int32_t room)
{
    Check(static_cast<std::int64_t>(r.NewRows.size()) <= std::max(room, 0));
    Check(r.Names.size() == r.NewRows.size());
    std::int64_t total = 0;
    for (const std::string& row : r.NewRows) {
        const std::string digits = ExtractIntDigits(row);
        Check(row.size() == static_cast<std::size_t>(RowWidth) && !digits.empty() && digits.size() <= MaxImportDigits);
        total += std::stoll(digits);
    }
    Check(total == r.Total);
    for (const std::string& name : r.Names) {
        Check(rtl::IsUtf8(name) && CleanRowName(name) == name);
        Check(static_cast<std::size_t>(
                  std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; })) <= MaxNameChars);
    }
    Check(static_cast<std::int64_t>(r.Errors.size()) == std::min<std::int64_t>(r.ErrorRows, MaxRows));
    for (const SheetErrorRow& error : r.Errors)
        Check(error.Line >= 1 && error.Line <= lines && rtl::IsUtf8(error.Cell));
    const std::int64_t skipped = std::accumulate(r.Skipped.begin(), r.Skipped.end(), std::int64_t{0});
    Check(skipped + static_cast<std::int64_t>(r.NewRows.size()) + r.Dropped + r.ErrorRows == lines);
    Check(r.Preview.size() == static_cast<std::size_t>(std::min<std::int64_t>(lines, PreviewRows)));
}

// The same rows, counts and columns; with Texts the same names and error
// cells too.
bool SameRows(const SheetResult& a, const SheetResult& b, bool texts)
{
    const auto errors = [](const SheetResult& r) {
        std::vector<std::pair<std::int64_t, std::string>> list;
        for (const SheetErrorRow& e : r.Errors) list.emplace_back(e.Line, e.Cell);
        return list;
    };
    return a.NewRows == b.NewRows && a.Skipped == b.Skipped && a.Dropped == b.Dropped && a.ErrorRows == b.ErrorRows &&
           a.AmountColumn == b.AmountColumn && a.NameColumn == b.NameColumn && a.Separator == b.Separator &&
           (!texts || (a.Names == b.Names && errors(a) == errors(b)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    SheetOptions options;
    options.Room = static_cast<std::int32_t>(data[0]) - 4;
    options.Separator = static_cast<SheetSeparator>(data[1] & 3);
    options.SkipErrorRows = (data[1] & 4) != 0;
    SheetColumn& given = (data[1] & 8) != 0 ? options.NameColumn : options.AmountColumn;
    if ((data[2] & 0x80) != 0) given.Title = std::string(1, static_cast<char>('A' + (data[2] & 0x0F)));
    else given.Number = data[2] & 0x0F;
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    const std::string text = DecodeSheetBytes(bytes);
    Check(rtl::IsUtf8(text));
    const SheetResult fromText = ReadSheetText(text, options);
    CheckResult(fromText, static_cast<std::int64_t>(SplitFileLines(text).size()), options.Room);

    // A file gives what its decoded text gives, unless it is refused as no text.
    try {
        const std::optional<SheetResult> fromFile =
            ReadSheetFile(WriteFile(bytes), options, [](std::uint64_t, std::uint64_t) { return true; });
        Check(fromFile.has_value() && !BinaryFileKind(bytes));
        // A file's cells are decoded after their quotes are taken off, so a
        // broken Shift-JIS character beside a quote may read otherwise.
        Check(SameRows(*fromFile, fromText, rtl::IsUtf8(bytes)));
    } catch (const std::system_error& e) {
        Check(e.code().category() == rtl::NotTextCategory() && BinaryFileKind(bytes).has_value());
    }
    (void)LooksLikeSheet(bytes);

    // The named list comes back whole.
    const SheetResult back = ReadSheetText(NamedListCsv(fromText.NewRows, fromText.Names), {});
    Check(back.NewRows == fromText.NewRows);
    return 0;
}
