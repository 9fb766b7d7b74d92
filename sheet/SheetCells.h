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

// Whether Cell holds nothing but blanks (spaces, ideographic spaces, TABs).
bool IsBlankCell(std::string_view Cell);

// Cell without the blanks at both ends.
std::string_view TrimBlanks(std::string_view Cell);

// The amount a UTF-8 cell writes: optional blanks, an optional yen sign
// (\ ¥ ￥), digits with optional thousands commas in groups of three
// (full-width too), an optional 円, optional blanks; at most 9 digits. No
// value for anything else, an empty cell included.
std::optional<std::int64_t> ReadAmountCell(std::string_view Cell);

// Whether Cell holds a digit, ASCII or full-width (UTF-8 or code page 932).
bool HoldsDigit(std::string_view Cell);

// Splits Line (without its end) into Cells, at most MaxSheetColumns, each
// cut to MaxCellBytes. With Comma or Tab a cell that starts with a quote is
// quoted: a separator inside it is text, and "" inside it is one quote.
// Cells keeps its strings' storage from line to line.
void SplitCells(std::string_view Line, SheetSeparator Separator, std::vector<std::string>& Cells, std::size_t& Count);

// The separator of a text from its first lines (Start may end in the middle
// of a line, which is not looked at unless Whole): TAB when it holds one;
// else comma, unless every line with a comma is, as a whole, one amount
// (a one-column list written with thousands commas); else none.
SheetSeparator ChooseSeparator(std::string_view Start, bool Whole);
