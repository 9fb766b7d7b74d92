#pragma once
// The list's import: amount rows, and the names beside them, read from a
// staged text, a file or a descriptor; and the lines of an import file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t ImportLineLimit = 4096;  // bytes of a cell the import reads
constexpr int MaxImportDigits = 9;
constexpr char CtrlZ = 26;  // ends the text of a file

struct ImportResult {
    std::vector<std::string> NewRows;
    bool Filled = false;  // Room > 0 and NewRows holds Room rows
};

// Rows from a staged text: lines end at CR LF, every TAB also separates
// cells; of each cell's first 4096 bytes the digits before the first "."
// make an amount of 1 to 9 digits; others are skipped. At most Room rows.
ImportResult ImportRowsFromText(std::string_view Text, std::int32_t Room);

// Told how far a file import has come: bytes read or passed over, of the
// file's size (0 when it has none). Returns false to stop the import.
using ImportProgress = std::function<bool(std::uint64_t done, std::uint64_t size)>;

// The rows of an import with a name for each, in UTF-8 ("" for none). The
// name of an amount is the digit-free text in front of it on its line: the
// start of its own cell when that holds more than blanks, else the nearest
// cell before it on the line that holds no ASCII digit and more than
// blanks. A name never comes from another line. Names are cleaned as
// CleanRowName cleans them (core/RowName.h).
struct NamedImportResult {
    std::vector<std::string> NewRows;
    std::vector<std::string> Names;  // one per new row
    bool Filled = false;
};

// ImportRowsFromText with the names of the rows.
NamedImportResult ImportNamedRowsFromText(std::string_view Text, std::int32_t Room);
// The same from the file at path, its lines split as SplitFileLines splits
// them. Reads only as far as the rows need, and passes over the holes of a
// sparse file. A file in UTF-16 (told by its byte order mark, or by the NUL
// bytes beside its first ASCII characters) is read as the text it holds, so
// that it gives the rows the same sheet gives in code page 932. Throws
// std::system_error when the file cannot be opened or read.
NamedImportResult ImportNamedRowsFromFile(const std::string& path, std::int32_t Room);
// The same from a descriptor already open for reading (standard input, for
// one), read from where it stands; name stands for it in errors. The
// descriptor stays open.
NamedImportResult ImportNamedRowsFromDescriptor(int fd, const std::string& name, std::int32_t Room);
// The file import, telling progress after every piece of the file; no value
// when progress stopped it.
std::optional<NamedImportResult> ImportNamedRowsFromFile(const std::string& path, std::int32_t Room,
                                                         const ImportProgress& progress);

// The lines of an import file: the text ends at the first Ctrl+Z; CR, CR LF
// and LF each end a line; a final line end starts no empty line.
std::vector<std::string> SplitFileLines(std::string_view Bytes);

// The CR LF pairs of Text, plus one when it is not empty and does not end
// with CR LF.
std::int64_t CountStagedLines(std::string_view Text);
