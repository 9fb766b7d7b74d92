#pragma once
// The payroll-sheet reader: a sheet exported from a spreadsheet (a title
// line, a heading row, No / code / name / department / several money
// columns, a 合計 row) read as cells, with one name column and one amount
// column chosen, every amount cell read strictly and every row that is not
// taken counted with its reason. Window-free; all text here is UTF-8.
//
// This route stands beside the list's own import, which reads every cell
// with digits as an amount; it never changes what that import gives.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Breakdown.h"
#include "core/ImportScanner.h"
#include "rtl/TextKind.h"

enum class SheetSeparator { Automatic, Tab, Comma, None };

// A column given by the caller: by 1-based number, or by its title. Neither
// given means the reader chooses.
struct SheetColumn {
    int Number = 0;     // 1-based; 0 when not given
    std::string Title;  // UTF-8; "" when not given
    bool Given() const { return Number > 0 || !Title.empty(); }
};

struct SheetOptions {
    SheetSeparator Separator = SheetSeparator::Automatic;
    SheetColumn NameColumn;
    SheetColumn AmountColumn;
    std::int32_t Room = MaxRows;  // the most rows taken
    bool SkipErrorRows = false;   // error rows left out (still listed) instead of blocking
};

// Why a row of the sheet gave no list row.
enum class SheetSkip { Blank, Heading, EmptyAmount, TotalRow, Count };

struct SheetErrorRow {
    std::int64_t Line = 0;  // 1-based line of the text
    std::string Cell;       // the amount cell as written
};

struct SheetResult {
    SheetSeparator Separator = SheetSeparator::None;  // the one used
    std::vector<std::string> Titles;                  // one per column ("" where the heading has none)
    int NameColumn = 0;                               // 1-based; 0 when there is none
    int GivenNameColumn = 0;                          // joined after NameColumn with a space (姓 + 名); 0 when none
    int AmountColumn = 0;                             // 1-based; 0 when none was found or the given one does not exist
    std::vector<std::string> NewRows;                 // list rows, as MakeAmountRow writes them
    std::vector<std::string> Names;                   // one per new row, cleaned as CleanRowName cleans
    std::int64_t Total = 0;                           // of NewRows, in yen
    std::array<std::int64_t, static_cast<int>(SheetSkip::Count)> Skipped{};
    std::vector<SheetErrorRow> Errors;              // the rows whose amount cell is not an amount (the first MaxRows)
    std::int64_t ErrorRows = 0;                     // all of them
    bool Blocked = false;                           // error rows, and not Options.SkipErrorRows: nothing is to be added
    std::int64_t Dropped = 0;                       // rows beyond Room
    std::vector<std::vector<std::string>> Preview;  // the first PreviewRows rows' cells
};

constexpr int PreviewRows = 50;

// Reads Text (UTF-8 as DecodeSheetBytes gives it) as a sheet.
SheetResult ReadSheetText(std::string_view Text, const SheetOptions& options);

// Raw bytes of a file or the clipboard as UTF-8: UTF-8 with or without BOM,
// UTF-16 LE/BE with or without BOM, else code page 932. A final Ctrl+Z and
// what follows it is dropped.
std::string DecodeSheetBytes(std::string_view Bytes);

// The same from a file, in bounded memory, telling progress as the import
// does; no value when progress stopped it. Throws std::system_error when the
// file cannot be opened or read, and a std::system_error of
// rtl::NotTextCategory when it is not text.
std::optional<SheetResult> ReadSheetFile(const std::string& path, const SheetOptions& options,
                                         const ImportProgress& progress);

// The same from a descriptor already open for reading (standard input, for
// one), read from where it stands; name stands for it in errors. The
// descriptor stays open.
SheetResult ReadSheetDescriptor(int fd, const std::string& name, const SheetOptions& options);

// Whether text given to the list's own import looks like a sheet: heading
// rows, lines with two or more cells holding digits, or commas that are not
// thousands separators. Bytes as the import reads them (any encoding above).
bool LooksLikeSheet(std::string_view Bytes);

// Whether the file at path looks like a sheet, told from its first 64 KiB.
// False when it cannot be read: the import that came first told why.
bool FileLooksLikeSheet(const std::string& path);

// The kind of a file that is not text, told by its first bytes: "PDF",
// "ZIP", "PNG", "JPEG", "GIF", "OLE2", "gzip", "ELF"; no value for others.
// Every file read as text (the import, the sheet) is refused with such a
// kind before anything is read from it.
using rtl::BinaryFileKind;

// The named list as a CSV that spreadsheets open: UTF-8 with BOM, CR LF,
// "氏名,支給額" then one line per row, fields quoted where they need it.
// ReadSheetText reads it back to the same rows and names.
std::string NamedListCsv(const std::vector<std::string>& Rows, const std::vector<std::string>& names);
