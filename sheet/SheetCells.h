#pragma once
// The cells of a payroll sheet's lines and what a cell holds: blanks, an
// amount written strictly, digits. Text in any encoding whose ASCII bytes
// are ASCII (UTF-8, code page 932); full-width forms are read in UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/SheetReader.h"

constexpr std::size_t MaxSheetColumns = 256;           // columns read of a line; later ones are ignored
constexpr std::size_t MaxCellBytes = ImportLineLimit;  // bytes kept of a cell

// Whether cell holds nothing but blanks (spaces, ideographic and no-break
// spaces, TABs, a byte order mark).
bool IsBlankCell(std::string_view cell);

// cell without the blanks at both ends.
std::string_view TrimBlanks(std::string_view cell);

// The amount a UTF-8 cell writes: optional blanks, an optional yen sign
// (\ ¥ ￥), digits with optional thousands commas in groups of three
// (full-width too), an optional 円, optional blanks; at most 9 digits. No
// value for anything else, an empty cell included.
std::optional<std::int64_t> ReadAmountCell(std::string_view cell);

// Whether a UTF-8 cell holds a digit, ASCII or full-width.
bool HoldsDigit(std::string_view cell);

// Told from a cell's bytes, UTF-8 or code page 932, without decoding them;
// false means no. Whether it may hold a digit: an ASCII one, or the bytes of
// a full-width one in either (a trail byte in front of them may only seem to
// start one). Whether a byte, past spaces and TABs, may start a blank.
bool MayHoldDigit(std::string_view raw);
bool MayStartBlank(char byte);

// The cells of a line, as views into the line or, for a quoted cell that
// needs it, into storage of their own. Valid until the next Split or until
// the line goes.
class LineCells {
public:
    // Splits line (without its end) into at most MaxSheetColumns cells, each
    // cut to MaxCellBytes. With Comma or Tab a cell that starts with a quote
    // is quoted: a separator inside it is text, and "" inside it is one quote.
    void Split(std::string_view line, SheetSeparator chosenSeparator);

    std::size_t Count() const { return count_; }
    std::string_view operator[](std::size_t i) const { return cells_[i]; }
    const std::string_view* begin() const { return cells_.data(); }
    const std::string_view* end() const { return cells_.data() + count_; }

private:
    static std::string_view Unquote(std::string_view cell, std::string& storage);

    std::vector<std::string_view> cells_;
    std::vector<std::string> unquoted_;  // one per column, for quoted cells
    std::size_t count_ = 0;
};

// Where the line that starts text ends: its CR, LF or Ctrl+Z; npos when none
// is in text.
std::size_t FindLineEnd(std::string_view Text);

// The separator of a text from its first lines (start may end in the middle
// of a line, which is not looked at unless whole): TAB when it holds one;
// else comma, unless every line with a comma is, as a whole, one amount
// (a one-column list written with thousands commas); else none. lineUtf8
// gives the UTF-8 of a line of another encoding whose separators, quotes and
// line ends are those bytes of ASCII (code page 932), so that only the lines
// looked at as amounts are decoded; none for UTF-8.
SheetSeparator ChooseSeparator(std::string_view start, bool whole, std::string (*lineUtf8)(std::string_view) = nullptr);
