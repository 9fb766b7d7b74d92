#pragma once
// Window-free routines behind the main window's handlers: the breakdown, the
// amount rows, the import and the export.
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "rtl/Currency.h"

constexpr int MaxRows = 1000;                  // the most rows the amount list takes
constexpr int RowWidth = 15;                   // width of an amount row, spaces in front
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

// A denomination as the breakdown pays with it: its value and whether it is
// in use. Made from a check box's caption (DenomEntry) by the constructor,
// the one place where a caption is read as a number; it is implicit, so that
// captions go wherever these are taken. Throws rtl::EConvertError for a
// caption that is no number.
struct DenomValue {
    std::int64_t Yen = 0;
    bool InUse = true;

    DenomValue() = default;
    DenomValue(std::int64_t yen, bool inUse)
        : Yen(yen),
          InUse(inUse)
    {}
    DenomValue(const DenomEntry& Caption);  // NOLINT(google-explicit-constructor)
};

// The ten denominations, 10000 down to 1, as numbers; made from the ten
// captions as DenomValue is made from one.
class DenomSet : public std::array<DenomValue, 10> {
public:
    DenomSet() = default;
    DenomSet(const std::array<DenomEntry, 10>& Captions);  // NOLINT(google-explicit-constructor)
};

// A denomination's caption as the check boxes show it: right-aligned with
// spaces to the width of "10000".
std::string DenomCaption(std::int64_t Yen);

// A list row's amount: its digits before the first "." as a whole number, 0
// for a row without any; a sign or other text around them is passed over.
// The one place where a row's text is read as an amount.
std::int64_t RowAmount(std::string_view Row);

// How one row is paid, besides its pieces.
struct RowPayment {
    std::int64_t Amount = 0;     // RowAmount of the row
    std::int64_t Remainder = 0;  // what the denominations in use leave unpaid
};

// Pays rows greedily with the denominations in use, largest first, taking as
// many pieces of each as fit.
class RowPayer {
public:
    explicit RowPayer(const DenomSet& Denoms);
    // Pays Row and adds its pieces of each denomination to Counts.
    RowPayment Pay(std::string_view Row, std::array<std::int64_t, 10>& Counts) const;

private:
    std::array<std::int64_t, 10> values_{};   // 0 for a denomination not in use
    std::array<std::uint32_t, 10> narrow_{};  // the same, when every value fits 32 bits
    bool narrowValues_ = false;
};

// The denominations as the window starts: the ten captions, every one in use
// but 2000.
std::array<DenomEntry, 10> InitialDenominations();

// Pays every row as RowPayer does and sums the piece counts, the amounts and
// what is left unpaid.
BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const std::array<DenomEntry, 10>& Denoms);
BreakdownResult BreakdownAmounts(const std::vector<std::string>& Rows, const DenomSet& Denoms);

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
// SplitFileLines splits them. Reads only as far as the rows need, and passes
// over the holes of a sparse file. A file in UTF-16 (told by its byte order
// mark, or by the NUL bytes beside its first ASCII characters) is read as
// the text it holds, so that it gives the rows the same sheet gives in code
// page 932. Throws std::system_error when the file cannot be opened or read.
ImportResult ImportRowsFromFile(const std::string& Path, std::int32_t Room);

// Told how far a file import has come: bytes read or passed over, of the
// file's size (0 when it has none). Returns false to stop the import.
using ImportProgress = std::function<bool(std::uint64_t Done, std::uint64_t Size)>;

// The same, telling Progress after every piece of the file; no value when
// Progress stopped it.
std::optional<ImportResult> ImportRowsFromFile(const std::string& Path, std::int32_t Room,
                                               const ImportProgress& Progress);

constexpr std::size_t MaxNameChars = 40;  // characters of a row's name

// The rows of an import with a name for each, in UTF-8 ("" for none). The
// name of an amount is the digit-free text in front of it on its line: the
// start of its own cell when that holds more than blanks, else the nearest
// cell before it on the line that holds no ASCII digit and more than
// blanks. A name never comes from another line.
struct NamedImportResult {
    std::vector<std::string> NewRows;
    std::vector<std::string> Names;  // one per new row
    bool Filled = false;
};

// ImportRowsFromText and ImportRowsFromFile with the names of the rows.
NamedImportResult ImportNamedRowsFromText(std::string_view Text, std::int32_t Room);
NamedImportResult ImportNamedRowsFromFile(const std::string& Path, std::int32_t Room);
// The same from a descriptor already open for reading (standard input, for
// one), read from where it stands; Name stands for it in errors. The
// descriptor stays open.
NamedImportResult ImportNamedRowsFromDescriptor(int Fd, const std::string& Name, std::int32_t Room);
std::optional<NamedImportResult> ImportNamedRowsFromFile(const std::string& Path, std::int32_t Room,
                                                         const ImportProgress& Progress);

// A row's name from typed or imported text, in UTF-8. Text is read as UTF-8
// when it is valid UTF-8, else as code page 932. Blanks, quotes, commas, yen
// signs, backslashes, "-", ":" (half- or full-width) and control characters
// are trimmed from both ends, control characters inside become spaces, and
// the name is cut to MaxNameChars characters.
std::string CleanRowName(std::string_view Text);

// Whether CleanRowName(Text) is empty; mostly told from the first bytes.
bool IsBlankRowName(std::string_view Text);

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
std::string DefaultSaveFileName(const std::tm& Now);  // local broken-down time

// Adds Text at the end of the file at Path, creating it when it does not
// exist. A Ctrl+Z among the file's last 128 bytes first cuts the file just
// before the first such byte. The bytes are on the disk when it returns.
//
// One save at a time: it holds an exclusive lock on the file that every
// saver of this program takes (where the file system refuses locks it saves
// without), and waits up to LockWait for a lock held elsewhere, then throws
// a std::system_error of EWOULDBLOCK, having written nothing. The file is
// changed in one step, by a new file put in its place with its owner and
// permissions, so that after a crash or a kill at any moment it holds either
// its old bytes or its old bytes and the whole text; where it cannot be
// replaced (the folder cannot be written, or the file is linked elsewhere,
// may only be appended to, or is no regular file) the text is added to it in
// place. A save through a symbolic link changes the file it points to.
//
// On any failure the file is left holding exactly what it held before (a
// file created here is removed) and std::system_error is thrown; where that
// could not be made so, SaveNotUndone.
constexpr std::chrono::milliseconds SaveLockWait{3000};
void AppendToTextFile(const std::string& Path, std::string_view Text);
void AppendToTextFile(const std::string& Path, std::string_view Text, std::chrono::milliseconds LockWait);

// A failed save whose text may nevertheless be in the file.
class SaveNotUndone : public std::system_error {
public:
    using std::system_error::system_error;
};
