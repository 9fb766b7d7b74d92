/*
 * Turns option texts into values and breakdown results into printable UTF-8, without touching a
 * window or a stream. The parsers report bad input through an empty optional or a DateProblem, and
 * the date functions share one reader, so a value and the reason for its refusal cannot disagree.
 * Denominations travel as indices: ParseDenominationList yields them, ChooseDenominations applies
 * them to the initial ten, and the resulting set goes to CountsText or JsonText. JsonText runs the
 * breakdown itself, while CountsText prints one already made.
 */
#include "core/CommandLineText.h"

#include <algorithm>

#include "core/Export.h"
#include "core/RowName.h"
#include "rtl/Currency.h"
#include "rtl/NumFormat.h"

namespace {

std::string JsonInt(std::int64_t value) { return rtl::FormatInt(value, false); }

// A UTF-8 text as a JSON string: quotes, backslashes and control
// characters escaped.
std::string JsonString(std::string_view Text)
{
    std::string json = "\"";
    for (const char c : Text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char Hex[] = "0123456789abcdef";
            json += "\\u00";
            json += Hex[(c >> 4) & 0xF];
            json += Hex[c & 0xF];
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string JsonCounts(const std::array<std::int64_t, 10>& counts)
{
    std::string text = "[";
    for (std::size_t k = 0; k < counts.size(); ++k) text += (k ? ", " : "") + JsonInt(counts[k]);
    return text + "]";
}

}  // namespace

// The value is compared as a number's plain text, so " 5000" and "05000" are refused although the
// captions themselves carry spaces. "5000,1" gives the indices 1 and 9. Repeated items stay
// repeated, in the order given.
std::optional<std::vector<std::size_t>> ParseDenominationList(std::string_view list)
{
    const DenomSet denoms = InitialDenominations();
    std::vector<std::size_t> chosen;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const auto named = std::find_if(denoms.begin(), denoms.end(),
                                        [&](const DenomValue& d) { return rtl::FormatInt(d.Yen, false) == item; });
        if (named == denoms.end()) return std::nullopt;
        chosen.push_back(static_cast<std::size_t>(named - denoms.begin()));
        if (comma == std::string_view::npos) return chosen;
        // After a trailing comma the list is empty here, so the next turn looks up an empty item
        // and refuses the whole list.
        list.remove_prefix(comma + 1);
    }
}

// The indices are not range-checked: they must lie in 0 to 9, as ParseDenominationList gives them.
// Naming a denomination twice in the same list does no harm.
std::optional<std::array<DenomEntry, 10>> ChooseDenominations(const std::vector<std::size_t>& without,
                                                              const std::vector<std::size_t>& with)
{
    std::array<DenomEntry, 10> denoms = InitialDenominations();
    for (const std::size_t k : without) denoms[k].InUse = false;
    for (const std::size_t k : with) {
        if (std::find(without.begin(), without.end(), k) != without.end()) return std::nullopt;
        denoms[k].InUse = true;
    }
    return denoms;
}

namespace {

DateProblem ReadIsoDate(std::string_view Text, CalendarDate& date)
{
    const auto digitsAt = [&](std::size_t from, std::size_t count) {
        return std::all_of(Text.begin() + from, Text.begin() + from + count,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // The length test has to come first, since the indexing and digitsAt rely on ten bytes being
    // there. The digit tests in turn keep std::stoi from throwing or accepting a sign.
    if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-' || !digitsAt(0, 4) || !digitsAt(5, 2) || !digitsAt(8, 2))
        return DateProblem::Shape;
    const auto number = [&](std::size_t from, std::size_t count) {
        return std::stoi(std::string(Text.substr(from, count)));
    };
    // date is filled before the range checks, so after Year or NoSuchDay it holds the refused
    // figures. Callers must look at the result first.
    date = {number(0, 4), number(5, 2), number(8, 2)};
    if (date.Year < 1900) return DateProblem::Year;
    // 2000 is a leap year by the 400 rule; 1900 is not.
    const bool leap = (date.Year % 4 == 0 && date.Year % 100 != 0) || date.Year % 400 == 0;
    constexpr int DaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it indexes DaysIn below.
    if (date.Month < 1 || date.Month > 12 || date.Day < 1) return DateProblem::NoSuchDay;
    if (date.Day > DaysIn[date.Month - 1] + (date.Month == 2 && leap ? 1 : 0)) return DateProblem::NoSuchDay;
    return DateProblem::None;
}

}  // namespace

std::optional<CalendarDate> ParseIsoDate(std::string_view Text)
{
    CalendarDate date;
    if (ReadIsoDate(Text, date) != DateProblem::None) return std::nullopt;
    return date;
}

namespace {

// --date's text in the YYYY-MM-DD form: YYYY/MM/DD has its slashes made dashes.
std::string DashedDate(std::string_view Text)
{
    std::string dashed(Text);
    // Both separators must be slashes. A mixed "2025/01-31" is left alone and then fails as Shape.
    if (dashed.size() == 10 && dashed[4] == '/' && dashed[7] == '/') dashed[4] = dashed[7] = '-';
    return dashed;
}

}  // namespace

std::optional<CalendarDate> ParseDateOption(std::string_view Text) { return ParseIsoDate(DashedDate(Text)); }

DateProblem DateOptionProblem(std::string_view Text) { return IsoDateProblem(DashedDate(Text)); }

std::optional<SheetColumn> ParseSheetColumn(std::string_view Text)
{
    // std::all_of holds for an empty text, which would otherwise reach std::stoi and throw.
    if (Text.empty()) return std::nullopt;
    if (std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Nine digits fit an int, so std::stoi cannot overflow. Leading zeros count towards the
        // nine: "007" is column 7, but "0000000001" is refused.
        if (Text.size() > 9 || std::stoi(std::string(Text)) == 0) return std::nullopt;
        return SheetColumn{std::stoi(std::string(Text)), ""};
    }
    return SheetColumn{0, std::string(Text)};
}

// The cut counts characters, not bytes, so it never splits a multi-byte character of valid UTF-8.
// The ellipsis appears only when something was left out.
Utf8Text SheetErrorText(std::int64_t line, std::string_view cell)
{
    std::string shown;
    std::size_t at = 0;
    for (std::size_t characters = 0; at < cell.size() && characters < MaxNameChars; ++characters) {
        const auto lead = static_cast<unsigned char>(cell[at]);
        // The lead byte tells the length of the sequence. If the cell ends inside one, substr
        // stops at its end, and the loop ends because at has passed it.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Control characters, C1 ones too, would steer a terminal.
        const bool control = lead < 0x20 || lead == 0x7F ||
                             (lead == 0xC2 && at + 1 < cell.size() && static_cast<unsigned char>(cell[at + 1]) < 0xA0);
        if (control) shown += ' ';
        else shown.append(cell.substr(at, length));
        // A C1 control is two bytes long, C2 80 to C2 9F, so its single space stands for both.
        at += length;
    }
    if (at < cell.size()) shown += "…";
    return "行 " + std::to_string(line) + ": 「" + shown + "」は金額として読めません";
}

DateProblem IsoDateProblem(std::string_view Text)
{
    CalendarDate date;
    return ReadIsoDate(Text, date);
}

Utf8Text CountsText(const DenomSet& Denoms, const BreakdownResult& result)
{
    std::array<std::string, 10> captions;
    std::transform(Denoms.begin(), Denoms.end(), captions.begin(),
                   [](const DenomValue& d) { return DenomCaption(d.Yen); });
    // ResultClipboardText ends its lines in CR LF, hence the conversion. The piece counts are
    // ungrouped, while the total and remainder keep the separators they have in result.
    return WithLfLineEnds(ResultClipboardText(captions, result.CountTexts)) + "合計\t" + result.TotalText + "\n余\t" +
           result.RemainderText + "\n";
}

// names must hold at least as many entries as Rows, as they are read by the same index without a
// check.
Utf8Text JsonText(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names, const DenomSet& Denoms,
                  const std::optional<PieceCounts>& onHand)
{
    const BreakdownResult result = BreakdownAmounts(Rows, Denoms);
    std::string text = "{\"denominations\": [";
    for (std::size_t k = 0; k < Denoms.size(); ++k) {
        text += k ? ", " : "";
        text += "{\"value\": " + JsonInt(Denoms[k].Yen) + ", \"used\": " + (Denoms[k].InUse ? "true" : "false") +
                ", \"count\": " + JsonInt(result.Counts[k]) + "}";
    }
    // Raw() counts ten-thousandths, so a total of 12345 is stored as 123450000 and divided back
    // here.
    text += "], \"total\": " + JsonInt(result.Total.Raw() / 10000) +
            ", \"remainder\": " + JsonInt(result.Remainder.Raw() / 10000) + ", \"rows\": [";
    const RowPayer payer(Denoms);
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        // Pay adds to the counts it is given, so each row needs a fresh zeroed array. The rows are
        // thus paid a second time, since BreakdownAmounts keeps only the sums.
        std::array<std::int64_t, 10> counts{};
        const RowPayment paid = payer.Pay(Rows[i], counts);
        text += i ? ", " : "";
        text += "{\"name\": " + JsonString(names[i]) + ", \"amount\": " + JsonInt(paid.Amount) +
                ", \"counts\": " + JsonCounts(counts) + ", \"remainder\": " + JsonInt(paid.Remainder) + "}";
    }
    text += "]";
    if (onHand)
        text += ", \"on_hand\": " + JsonCounts(*onHand) +
                ", \"order\": " + JsonCounts(OrderedPieces(result.Counts, *onHand));
    return text + "}\n";
}

std::string WithLfLineEnds(std::string_view Text)
{
    std::string text;
    text.reserve(Text.size());
    // Only a CR directly before an LF is dropped. A lone CR stays, also at the very end, where the
    // size test keeps the look ahead within the text.
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Text[i] != '\r' || i + 1 == Text.size() || Text[i + 1] != '\n') text += Text[i];
    return text;
}
