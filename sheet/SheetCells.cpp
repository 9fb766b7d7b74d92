// Cells of a sheet's lines, and the strict reading of an amount cell.
#include "sheet/SheetCells.h"

#include <algorithm>
#include <cstring>

#include "core/ByteBlock.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view IdeographicSpace = "\u3000"sv;
constexpr std::string_view NoBreakSpace = "\u00A0"sv;
constexpr std::string_view ByteOrderMark = "\uFEFF"sv;  // left in front of a text's first cell
constexpr std::string_view Cp932IdeographicSpace = "\x81\x40"sv;
constexpr std::string_view YenSigns[] = {"\\"sv, "\u00A5"sv, "\uFFE5"sv};
constexpr std::string_view FullWidthComma = "\uFF0C"sv;
constexpr std::string_view Yen = "\u5186"sv;  // 円

bool Starts(std::string_view text, std::string_view with) { return text.substr(0, with.size()) == with; }

// The length of the blank at the start of text, 0 when none.
std::size_t BlankAt(std::string_view text)
{
    if (text.empty()) return 0;
    if (text[0] == ' ' || text[0] == '\t') return 1;
    for (const std::string_view blank : {IdeographicSpace, NoBreakSpace, ByteOrderMark})
        if (Starts(text, blank)) return blank.size();
    return 0;
}

std::size_t BlankBefore(std::string_view text)
{
    if (text.empty()) return 0;
    if (text.back() == ' ' || text.back() == '\t') return 1;
    for (const std::string_view blank : {IdeographicSpace, NoBreakSpace, ByteOrderMark})
        if (text.size() >= blank.size() && text.substr(text.size() - blank.size()) == blank) return blank.size();
    return 0;
}

// The value of the digit at the start of text and its length; no value when
// none stands there.
std::optional<std::pair<int, std::size_t>> DigitAt(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    if (text[0] >= '0' && text[0] <= '9') return std::pair{text[0] - '0', std::size_t{1}};
    // ０ to ９: EF BC 90 to EF BC 99
    if (text.size() >= 3 && text[0] == '\xEF' && text[1] == '\xBC' && text[2] >= '\x90' && text[2] <= '\x99')
        return std::pair{text[2] - '\x90', std::size_t{3}};
    return std::nullopt;
}

std::size_t CommaAt(std::string_view text)
{
    if (Starts(text, ","sv)) return 1;
    if (Starts(text, FullWidthComma)) return FullWidthComma.size();
    return 0;
}

}  // namespace

// A quoted cell's text: up to the closing quote, "" as one quote, then what
// follows up to the separator as it stands; kept in storage, cut to
// MaxCellBytes.
std::string_view LineCells::Unquote(std::string_view cell, std::string& storage)
{
    storage.clear();
    const auto keep = [&storage](std::string_view part) {
        storage.append(part.substr(0, MaxCellBytes - std::min(storage.size(), MaxCellBytes)));
    };
    std::size_t pos = 1;
    for (;;) {
        const std::size_t quote = cell.find('"', pos);
        keep(cell.substr(pos, quote - pos));
        if (quote == std::string_view::npos) return storage;
        pos = quote + 1;
        if (pos >= cell.size() || cell[pos] != '"') break;
        keep("\""sv);
        ++pos;
    }
    keep(cell.substr(pos));
    return storage;
}

bool IsBlankCell(std::string_view cell) { return TrimBlanks(cell).empty(); }

std::string_view TrimBlanks(std::string_view cell)
{
    for (std::size_t n; (n = BlankAt(cell)) > 0;) cell.remove_prefix(n);
    for (std::size_t n; (n = BlankBefore(cell)) > 0;) cell.remove_suffix(n);
    return cell;
}

// The amount of a cell of ASCII digits with thousands commas in place, as
// most cells of a sheet are; no value for any other cell.
std::optional<std::int64_t> PlainAmount(std::string_view cell)
{
    std::int64_t value = 0;
    int digits = 0;
    int group = 0;  // digits since the last comma, or since the start
    bool grouped = false;
    for (const char c : cell) {
        if (c >= '0' && c <= '9') {
            if (++digits > MaxImportDigits) return std::nullopt;
            value = value * 10 + (c - '0');
            ++group;
        } else if (c == ',' && group > 0 && group <= 3 && (!grouped || group == 3)) {
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (grouped && group != 3)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ReadAmountCell(std::string_view cell)
{
    if (const std::optional<std::int64_t> plain = PlainAmount(cell)) return plain;
    std::string_view text = TrimBlanks(cell);
    for (const std::string_view sign : YenSigns)
        if (Starts(text, sign)) {
            text = TrimBlanks(text.substr(sign.size()));
            break;
        }
    if (text.size() >= Yen.size() && text.substr(text.size() - Yen.size()) == Yen)
        text = TrimBlanks(text.substr(0, text.size() - Yen.size()));
    std::int64_t value = 0;
    int digits = 0;
    int groupDigits = 0;   // digits since the last comma, or since the start
    bool grouped = false;  // a comma has been read
    while (!text.empty()) {
        if (const auto digit = DigitAt(text)) {
            if (++digits > MaxImportDigits) return std::nullopt;
            ++groupDigits;
            if (grouped && groupDigits > 3) return std::nullopt;
            value = value * 10 + digit->first;
            text.remove_prefix(digit->second);
        } else if (const std::size_t comma = CommaAt(text)) {
            // A comma follows one to three digits at first, exactly three after another comma.
            if (groupDigits == 0 || groupDigits > 3 || (grouped && groupDigits != 3)) return std::nullopt;
            grouped = true;
            groupDigits = 0;
            text.remove_prefix(comma);
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0 || (grouped && groupDigits != 3)) return std::nullopt;
    return value;
}

bool HoldsDigit(std::string_view cell)
{
    for (std::size_t i = 0; i < cell.size(); ++i)
        if (DigitAt(cell.substr(i))) return true;
    return false;
}

bool MayHoldDigit(std::string_view raw)
{
    // ０ to ９ in code page 932: 82 4F to 82 58.
    const auto cp932DigitAt = [raw](std::size_t i) {
        return raw[i] == '\x82' && i + 1 < raw.size() && raw[i + 1] >= '\x4F' && raw[i + 1] <= '\x58';
    };
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (DigitAt(raw.substr(i)) || cp932DigitAt(i)) return true;
    return false;
}

bool MayStartBlank(char byte)
{
    for (const std::string_view blank : {IdeographicSpace, NoBreakSpace, ByteOrderMark, Cp932IdeographicSpace})
        if (byte == blank.front()) return true;
    return false;
}

void LineCells::Split(std::string_view line, SheetSeparator chosenSeparator)
{
    if (cells_.empty()) {
        cells_.resize(MaxSheetColumns);
        unquoted_.resize(MaxSheetColumns);
    }
    count_ = 0;
    if (chosenSeparator == SheetSeparator::None || chosenSeparator == SheetSeparator::Automatic) {
        cells_[count_++] = line.substr(0, MaxCellBytes);
        return;
    }
    const char separator = chosenSeparator == SheetSeparator::Tab ? '\t' : ',';
    // The separators and quotes are found sixteen bytes at a time; a cell
    // ends at each separator outside quotes.
    std::size_t cellStart = 0;
    bool inQuotes = false;
    bool plainQuotes = true;  // the cell is a quoted text without "" and ends at its closing quote
    std::size_t closing = std::string_view::npos;
    const auto endCell = [&](std::size_t end) {
        const std::size_t column = count_++;
        const std::string_view cell = line.substr(cellStart, end - cellStart);
        if (cell.empty() || cell[0] != '"') cells_[column] = cell.substr(0, MaxCellBytes);
        else if (plainQuotes && closing == end - 1)
            cells_[column] = cell.substr(1, cell.size() - 2).substr(0, MaxCellBytes);
        else cells_[column] = Unquote(cell, unquoted_[column]);
        cellStart = end + 1;
        inQuotes = false;
        plainQuotes = true;
        closing = std::string_view::npos;
        return count_ < MaxSheetColumns;
    };
    const auto look = [&](std::size_t at) {
        if (line[at] == separator) return inQuotes || endCell(at);
        if (at == cellStart) {
            inQuotes = true;
        } else if (inQuotes) {
            inQuotes = false;  // closing, or the first of ""
            closing = at;
        } else if (closing != std::string_view::npos && closing == at - 1) {
            inQuotes = true;  // "" inside quotes
            plainQuotes = false;
        } else {
            plainQuotes = false;  // a quote in the text after the closing one
        }
        return true;
    };
    using namespace byteblock;
    bool more = true;
    const auto scan = [&](std::size_t pos, Block b) {
        more = ForEachBit(MaskOf(BytesEqual(b, separator) | BytesEqual(b, '"')),
                          [&](std::size_t at) { return look(pos + at); });
    };
    std::size_t pos = 0;
    for (; more && line.size() - pos >= sizeof(Block); pos += sizeof(Block)) scan(pos, LoadBlock(line.data() + pos));
    if (more && pos < line.size()) {
        char last[sizeof(Block)] = {};  // neither a separator nor a quote
        std::memcpy(last, line.data() + pos, line.size() - pos);
        scan(pos, LoadBlock(last));
    }
    if (more) endCell(line.size());
}

std::size_t FindLineEnd(std::string_view Text)
{
    using namespace byteblock;
    std::size_t pos = 0;
    for (; Text.size() - pos >= sizeof(Block); pos += sizeof(Block)) {
        const Block b = LoadBlock(Text.data() + pos);
        const std::uint32_t marks = MaskOf(BytesEqual(b, '\n') | BytesEqual(b, '\r') | BytesEqual(b, CtrlZ));
        if (marks != 0) return pos + static_cast<std::size_t>(LowestBit(marks));
    }
    for (; pos < Text.size(); ++pos)
        if (Text[pos] == '\n' || Text[pos] == '\r' || Text[pos] == CtrlZ) return pos;
    return std::string_view::npos;
}

SheetSeparator ChooseSeparator(std::string_view start, bool whole, std::string (*lineUtf8)(std::string_view))
{
    if (start.find('\t') != std::string_view::npos) return SheetSeparator::Tab;
    if (!whole) {
        const std::size_t lastEnd = start.find_last_of("\r\n");
        start = start.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd);
    }
    bool commas = false;
    LineCells cells;
    while (!start.empty()) {
        const std::size_t end = start.find_first_of("\r\n");
        const std::string_view line = start.substr(0, end);
        start.remove_prefix(end == std::string_view::npos ? start.size() : end + 1);
        if (line.find(',') == std::string_view::npos) continue;
        commas = true;
        cells.Split(line, SheetSeparator::Comma);
        if (cells.Count() > 1 && !ReadAmountCell(lineUtf8 != nullptr ? lineUtf8(line) : line))
            return SheetSeparator::Comma;
    }
    return commas ? SheetSeparator::None : SheetSeparator::Comma;
}
