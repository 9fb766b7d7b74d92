#pragma once
// Window-free routines behind the main window's handlers: the breakdown, the
// amount rows, the import and the export.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/Currency.h"

constexpr int MaxRows = 1000;  // the most rows the amount list takes
constexpr int RowWidth = 15;   // width of an amount row, spaces in front
constexpr std::size_t ImportLineLimit = 4096;  // bytes of a cell the import reads
constexpr int MaxImportDigits = 9;
constexpr char CtrlZ = 26;  // ends the text of a file

struct DenomEntry {
    std::string CaptionText;  // the denomination, right-aligned with spaces
    bool InUse = true;
};

struct BreakdownResult {
    std::array<std::int64_t, 10> Counts{};
    rtl::Currency Total, Remainder;
    std::array<std::string, 10> CountTexts;
    std::string TotalText, RemainderText;
};

// How one row is paid, besides its pieces.
struct RowPayment {
    std::int64_t Amount = 0;     // what the row reads as
    std::int64_t Remainder = 0;  // what the denominations in use leave unpaid
};

// Pays rows greedily with the denominations in use, largest first, taking as
// many pieces of each as fit. The captions are read once, when it is made.
class RowPayer {
public:
    explicit RowPayer(const std::array<DenomEntry, 10>& Denoms);
    // Pays Row and adds its pieces of each denomination to Counts. A row is
    // read through ExtractIntDigits; a row without any digit is 0.
    RowPayment Pay(std::string_view Row, std::array<std::int64_t, 10>& Counts) const;

private:
    std::array<std::int64_t, 10> values_{};   // 0 for a denomination not in use
    std::array<std::uint32_t, 10> narrow_{};  // the same, when every value fits 32 bits
    bool narrowValues_ = false;
};

// Pays every row as RowPayer does and sums the piece counts, the amounts and
// what is left unpaid.
BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows,
                                 const std::array<DenomEntry, 10>& Denoms);

// The list row of an amount: ",#0" (whole, half to even) right-justified to 15.
std::string MakeAmountRow(rtl::Currency Amount);

struct ImportResult {
    std::vector<std::string> NewRows;
    bool Filled = false;  // Room > 0 and NewRows holds Room rows
};

// Rows from a staged text: lines end at CR LF, every TAB also separates
// cells; of each cell's first 4096 bytes the digits before the first "."
// make an amount of 1 to 9 digits; others are skipped. At most Room rows.
ImportResult ImportRowsFromText(std::string_view Text, std::int32_t Room);

// Rows from the file at Path by the same rules, its lines split as
// SplitFileLines splits them. Reads only as far as the rows need.
// Throws std::system_error when the file cannot be opened or read.
ImportResult ImportRowsFromFile(const std::string& Path, std::int32_t Room);

// The lines of an import file: the text ends at the first Ctrl+Z; CR, CR LF
// and LF each end a line; a final line end starts no empty line.
std::vector<std::string> SplitFileLines(std::string_view Bytes);

// The CR LF pairs of Text, plus one when it is not empty and does not end
// with CR LF.
std::int64_t CountStagedLines(std::string_view Text);

// Ten lines of caption, TAB, count and CR LF.
std::string ResultClipboardText(const std::array<std::string, 10>& Captions,
                                const std::array<std::string, 10>& CountTexts);

// One line per row: the row's digits and CR LF.
std::string SaveFileText(const std::vector<std::string>& Rows);

// "MAB", the date and time as YYYYMMDDHHNN, ".txt".
std::string DefaultSaveFileName(const std::tm& Now);   // local broken-down time

// Adds Text at the end of the file at Path, creating it when it does not
// exist. A Ctrl+Z among the file's last 128 bytes first cuts the file just
// before the first such byte. The bytes are on the disk when it returns. On
// any failure the file is left holding exactly what it held before (a file
// created here is removed) and std::system_error is thrown.
void AppendToTextFile(const std::string& Path, std::string_view Text);
