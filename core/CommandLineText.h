#pragma once
// The window-free part of the command line: the values of its options and
// the texts it prints. The texts are UTF-8 with LF line ends.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Breakdown.h"
#include "core/PaydayPaper.h"
#include "rtl/EncodedText.h"
#include "sheet/SheetReader.h"

// The denominations that a comma-separated list such as "5000,1" names, each
// as its index among the ten (0 for 10000 down to 9 for 1). No value when an
// item is empty or not one of the ten values in plain digits.
std::optional<std::vector<std::size_t>> ParseDenominationList(std::string_view list);

// The window's initial denominations with those of without taken out of use
// and those of with put in use. No value when a denomination is in both.
std::optional<std::array<DenomEntry, 10>> ChooseDenominations(const std::vector<std::size_t>& without,
                                                              const std::vector<std::size_t>& with);

struct CalendarDate {
    int Year = 0, Month = 0, Day = 0;
};

// A date written YYYY-MM-DD of the years 1900 to 9999 that the calendar
// has; no value otherwise.
std::optional<CalendarDate> ParseIsoDate(std::string_view Text);

// The same, or written YYYY/MM/DD, as --date takes it.
std::optional<CalendarDate> ParseDateOption(std::string_view Text);

// Why Text is no such date: not written YYYY-MM-DD, a year out of range, or
// a day the calendar lacks (2025-02-29).
enum class DateProblem { None, Shape, Year, NoSuchDay };
DateProblem IsoDateProblem(std::string_view Text);
// The same for --date, which also takes YYYY/MM/DD.
DateProblem DateOptionProblem(std::string_view Text);

// The ten lines that →Clip copies for the result, then "合計" and "余",
// each with a TAB and its figure as the window's panels show it.
Utf8Text CountsText(const DenomSet& Denoms, const BreakdownResult& result);

// One JSON object on one line: the denominations with their use and count,
// the total, the remainder, and each row with its name (UTF-8, one per row),
// amount, ten counts and remainder. Plain integers without grouping. With
// the pieces on hand, also "on_hand" and the bank "order" (OrderedPieces),
// ten counts each.
Utf8Text JsonText(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names, const DenomSet& Denoms,
                  const std::optional<PieceCounts>& onHand = std::nullopt);

// A sheet column as the command line gives it: plain digits are its number
// from 1, anything else its title. No value for 0 or an empty text.
std::optional<SheetColumn> ParseSheetColumn(std::string_view Text);

// The line that tells an error row of a sheet, as
// 行 12: 「12,345円予定」は金額として読めません. The cell is shown on one
// line, control characters as spaces, cut to MaxNameChars characters.
Utf8Text SheetErrorText(std::int64_t line, std::string_view cell);

// Text whose CR LF pairs became LF.
std::string WithLfLineEnds(std::string_view Text);
