/*
 * Turns a calculated KinshuSheet into the figures and positions that the payday papers print: the
 * sheet itself, the bank order, the slips and the check of counted money. The sheet layout runs in
 * a fixed order, since each step needs the one before: column widths from measured text, names
 * broken to their column, row heights from the broken names, pages from the heights, and last the
 * page subtotals. Text is measured in ems by a simple half or full width rule, without asking a
 * font. Piece counts are arrays in which one index means the same denomination throughout.
 */
#include "core/PaydayPaper.h"

#include <algorithm>
#include <cmath>

#include "rtl/DateTime.h"
#include "rtl/NumFormat.h"

namespace {

std::string Grouped(std::int64_t value) { return rtl::FormatInt(value, true); }

std::string Plain(std::int64_t value) { return rtl::FormatInt(value, false); }

std::string Signed(std::int64_t value) { return value > 0 ? "+" + Grouped(value) : Grouped(value); }

// One character of UTF-8 text: where it starts and how wide it is.
struct Glyph {
    // End is one past the last byte, so cutting a text at Start or End never splits a character.
    std::size_t Start = 0, End = 0;
    double Ems = 0;
};

std::vector<Glyph> Glyphs(std::string_view text)
{
    std::vector<Glyph> glyphs;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length, and the loop below adds six bits per following byte: E3
        // 81 82 starts with 3 and becomes 0x3042.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = lead < 0x80 ? lead : lead < 0xE0 ? lead & 0x1F : lead < 0xF0 ? lead & 0x0F : lead & 0x07;
        // Limited to the text's end, so a sequence cut short there is not read past it; end is
        // still beyond i, so the loop always advances.
        const std::size_t end = std::min(text.size(), i + length);
        for (std::size_t j = i + 1; j < end; ++j) code = (code << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        // Code points below 0x100 and the half-width katakana, U+FF61 to U+FF9F, take half an em;
        // everything else counts as a full one.
        const bool half = code < 0x100 || (code >= 0xFF61 && code <= 0xFF9F);
        glyphs.push_back({i, end, half ? 0.5 : 1.0});
        i = end;
    }
    return glyphs;
}

// An em is as wide as the type is high, so this is the width of one full-width character: 9 points
// give 3.175 mm.
double EmMm(double points) { return PointsToMm(points); }

// The name broken into lines no wider than widthMm at the type size: at a
// space when both parts fit, else at the last character that fits.
std::vector<std::string> BreakName(const std::string& name, double widthMm, double points)
{
    const double room = widthMm / EmMm(points);
    const std::vector<Glyph> glyphs = Glyphs(name);
    // The 1e-9 in the comparison below keeps a name that fills the room exactly from being broken
    // by floating-point rounding.
    double used = 0;
    std::size_t fit = 0;
    while (fit < glyphs.size() && used + glyphs[fit].Ems <= room + 1e-9) used += glyphs[fit++].Ems;
    if (fit == glyphs.size()) return {name};
    std::size_t cut = fit;
    // Only the last space that fits is tried, since an earlier one would leave an even longer
    // second line. With room for 3 ems, "山口 花子" fits up to the space (2.5 ems); 花子 needs 2, so the
    // break falls there.
    for (std::size_t i = fit; i > 0; --i) {
        if (name[glyphs[i - 1].Start] != ' ' && name.compare(glyphs[i - 1].Start, 3, "\u3000") != 0) continue;
        if (TextEms(std::string_view(name).substr(glyphs[i - 1].End)) <= room) cut = i - 1;
        break;
    }
    std::string first = name.substr(0, glyphs[cut].Start);
    // Spaces of either width at the break are skipped, so the second line starts with a character,
    // or is empty if only spaces remained.
    std::size_t rest = cut;
    while (rest < glyphs.size() &&
           (name[glyphs[rest].Start] == ' ' || name.compare(glyphs[rest].Start, 3, "\u3000") == 0))
        ++rest;
    while (!first.empty() && first.back() == ' ') first.pop_back();
    return {first, rest < glyphs.size() ? name.substr(glyphs[rest].Start) : std::string()};
}

// The text cut so that it and "…" fit in room ems.
std::string Elided(const std::string& text, double room)
{
    double used = 1;  // the ellipsis
    std::size_t end = 0;
    for (const Glyph& glyph : Glyphs(text)) {
        if (used + glyph.Ems > room + 1e-9) break;
        used += glyph.Ems;
        end = glyph.End;
    }
    // The ellipsis is added even when nothing was cut, so this is only for a text known to be too
    // wide.
    return text.substr(0, end) + "…";
}

// Two lines at full size are preferred to one line in smaller type. After that the type shrinks by
// half points until two lines hold the name, and at the smallest size the second line is elided.
// The result therefore has one or two lines, which sets the row's height.
NameCell LayOutName(const std::string& name, double widthMm)
{
    // CellMm adds the same padding, so a column made as wide as CellMm(name) takes that name on
    // one line.
    const double room = widthMm - 2 * CellPaddingMm;
    if (TextEms(name) * EmMm(TableTypePt) <= room + 1e-9) return {{name}, TableTypePt};
    for (double points = TableTypePt; points >= SmallestNameTypePt - 1e-9; points -= 0.5) {
        std::vector<std::string> lines = BreakName(name, room, points);
        if (lines.size() == 1 || TextEms(lines[1]) * EmMm(points) <= room + 1e-9) return {lines, points};
    }
    std::vector<std::string> lines = BreakName(name, room, SmallestNameTypePt);
    lines.back() = Elided(lines.back(), room / EmMm(SmallestNameTypePt));
    return {lines, SmallestNameTypePt};
}

double CellMm(std::string_view text) { return TextEms(text) * EmMm(TableTypePt) + 2 * CellPaddingMm; }

// The page's 小計: the sums of its rows, as the sheet writes figures.
SheetLine Subtotal(const KinshuSheet& sheet, const SheetPage& page)
{
    SheetLine sum;
    for (std::size_t r = page.FirstRow; r < page.FirstRow + page.RowCount; ++r) {
        const SheetLine& line = sheet.Lines[r];
        sum.AmountYen += line.AmountYen;
        sum.RemainderYen += line.RemainderYen;
        for (std::size_t k = 0; k < sum.Pieces.size(); ++k) sum.Pieces[k] += line.Pieces[k];
    }
    sum.Amount = Grouped(sum.AmountYen);
    // Counts holds only the denominations shown, in the order of DenomIndices, whereas Pieces is
    // indexed by denomination. A zero is left blank.
    for (const std::size_t k : sheet.DenomIndices) sum.Counts.push_back(sum.Pieces[k] ? Plain(sum.Pieces[k]) : "");
    sum.Remainder = sum.RemainderYen ? Grouped(sum.RemainderYen) : "";
    return sum;
}

// Rows of the given heights on pages of linesPerPage table lines, each page
// with its header line. All on one page when they fit with the 合計 line;
// else each page keeps a line for its 小計 and the last one for the 合計 too.
std::vector<SheetPage> PlaceRows(const std::vector<int>& rowLines, int linesPerPage)
{
    const int total = [&] {
        int sum = 0;
        for (const int lines : rowLines) sum += lines;
        return sum;
    }();
    std::vector<SheetPage> pages;
    // The header, the rows and the 合計: at 30 lines a page, up to 28 lines of rows stay on one
    // page, without a 小計. An empty list also gets its page.
    if (1 + total + 1 <= linesPerPage) {
        SheetPage page;
        page.RowCount = rowLines.size();
        page.TotalLine = true;
        return {page};
    }
    std::size_t next = 0;
    int left = total;
    while (true) {
        SheetPage page;
        page.FirstRow = next;
        page.SubtotalLine = true;
        // The last page needs three lines besides its rows: the header, the 小計 and the 合計.
        if (left + 3 <= linesPerPage) {
            page.RowCount = rowLines.size() - next;
            page.TotalLine = true;
            pages.push_back(page);
            return pages;
        }
        // Leave at least one row for the last page, which has the 合計.
        const int room = std::min(linesPerPage - 2, left - 1);
        // At 30 lines a page, 28 lines left are too many for a last page (28 + 3 > 30) but would
        // fill an ordinary one. The room is then 27, so that a row remains to stand with the 合計.
        int used = 0;
        while (next < rowLines.size() && used + rowLines[next] <= room) used += rowLines[next++];
        // Without this the loop would never end. A row is there to take: left is above
        // linesPerPage - 3, hence at least 2 with the minimum of 4 lines a page.
        if (used == 0) used += rowLines[next++];  // a row taller than a page still moves on
        page.RowCount = next - page.FirstRow;
        left -= used;
        pages.push_back(page);
    }
}

}  // namespace

std::string SlashedDate(const std::tm& day) { return rtl::FormatDateTime("YYYY/MM/DD", day); }

std::string DefaultSheetTitle(const std::tm& day)
{
    // std::tm counts years from 1900 and months from 0, so tm_mon 3 is printed as 4月.
    return Plain(day.tm_year + 1900) + "年" + Plain(day.tm_mon + 1) + "月分 給与";
}

SheetSettings DefaultSheetSettings(const std::tm& today) { return {DefaultSheetTitle(today), SlashedDate(today), {}}; }

std::string PackingWithUnits(const Packing& packed)
{
    std::string packs;
    // Notes are packed in 束 and coins in 棒金: 2 packs and 37 loose notes read "2束・バラ 37枚", 3 packs
    // of coins alone "棒金 3本".
    if (packed.Packs != 0) packs = packed.Notes ? Plain(packed.Packs) + "束" : "棒金 " + Plain(packed.Packs) + "本";
    if (packed.Loose == 0) return packs.empty() ? "0枚" : packs;
    return (packs.empty() ? "" : packs + "・") + "バラ " + Plain(packed.Loose) + "枚";
}

PaperArea A4Area(bool landscape)
{
    // A4 is 210 × 297 mm; 24 mm come off both dimensions, which leaves 186 × 273 upright.
    constexpr double Short = 210 - 24, Long = 297 - 24;
    return landscape ? PaperArea{Long, Short} : PaperArea{Short, Long};
}

double PointsToMm(double points) { return points * 25.4 / 72; }

double TextEms(std::string_view Text)
{
    double ems = 0;
    for (const Glyph& glyph : Glyphs(Text)) ems += glyph.Ems;
    return ems;
}

SheetPaper LayOutSheetPaper(const KinshuSheet& sheet, const PaperArea& area)
{
    SheetPaper paper;
    // At least 4, for a header, one row, the 小計 and the 合計; PlaceRows relies on this minimum.
    paper.LinesPerPage =
        std::max(4, static_cast<int>(std::floor((area.HeightMm - SheetHeadMm - SheetFootMm) / TableLineMm)));

    // Every column but the names as wide as its widest cell, the
    // denominations all alike.
    const auto widest = [&](std::string_view header, auto cell) {
        // The 合計 line is measured too, as its sums can be longer than the figure in any row.
        double width = CellMm(header);
        for (const SheetLine& line : sheet.Lines) width = std::max(width, CellMm(cell(line)));
        return std::max(width, CellMm(cell(sheet.Total)));
    };
    paper.Columns.push_back(
        {"No.", std::max({CellMm("合計"),
                          CellMm(Plain(static_cast<std::int64_t>(std::max<std::size_t>(1, sheet.Lines.size()))))})});
    // The width stays 0 until the other columns are known. The code below finds this column at
    // index 1, so it must remain the second.
    if (sheet.ShowsNames) paper.Columns.push_back({"名前", 0, true});
    paper.Columns.push_back({"金額", widest("金額", [](const SheetLine& l) { return l.Amount; })});
    double denomWidth = 0;
    for (std::size_t c = 0; c < sheet.DenomColumns.size(); ++c)
        denomWidth =
            std::max(denomWidth, widest(sheet.DenomColumns[c], [c](const SheetLine& l) { return l.Counts[c]; }));
    for (const std::string& denom : sheet.DenomColumns) paper.Columns.push_back({denom, denomWidth});
    if (sheet.ShowsRemainder)
        paper.Columns.push_back({"余", widest("余", [](const SheetLine& l) { return l.Remainder; })});

    double used = 0;
    for (const PaydayColumn& column : paper.Columns) used += column.WidthMm;
    // When the figures alone are wider than the paper, nothing is spare and they keep their
    // measured widths.
    double spare = std::max(0.0, area.WidthMm - used);
    if (sheet.ShowsNames) {
        double natural = CellMm("名前");
        for (const SheetLine& line : sheet.Lines) natural = std::max(natural, CellMm(line.Name));
        // Enough for the longest name on one line, but no more than is spare; names that need more
        // are broken or shrunk by LayOutName.
        paper.Columns[1].WidthMm = std::min(natural, spare);
        spare -= paper.Columns[1].WidthMm;
    }
    // The first column keeps its width and the others share the rest equally: 30 mm over 6 columns
    // adds 6 mm to five of them. 金額 is always present, so the divisor is at least 1.
    for (std::size_t c = 1; c < paper.Columns.size(); ++c)
        paper.Columns[c].WidthMm += spare / static_cast<double>(paper.Columns.size() - 1);

    paper.RowLines.assign(sheet.Lines.size(), 1);
    if (sheet.ShowsNames) {
        paper.Names.reserve(sheet.Lines.size());
        for (std::size_t r = 0; r < sheet.Lines.size(); ++r) {
            // Needs the final column width, so it must come after the spare width is shared out.
            paper.Names.push_back(LayOutName(sheet.Lines[r].Name, paper.Columns[1].WidthMm));
            paper.RowLines[r] = static_cast<int>(paper.Names.back().Lines.size());
        }
    }
    paper.Pages = PlaceRows(paper.RowLines, paper.LinesPerPage);
    for (SheetPage& page : paper.Pages)
        if (page.SubtotalLine) page.Subtotal = Subtotal(sheet, page);
    return paper;
}

PieceCounts OrderedPieces(const PieceCounts& need, const PieceCounts& onHand)
{
    PieceCounts order{};
    // Too many of one denomination do not reduce the order for another: need 27 with 30 on hand
    // orders 0, not -3.
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = std::max<std::int64_t>(0, need[k] - onHand[k]);
    return order;
}

BankOrder MakeBankOrder(const KinshuSheet& sheet, const PieceCounts& onHand)
{
    BankOrder order;
    order.Need = sheet.TotalPieces;
    order.OnHand = onHand;
    order.Order = OrderedPieces(order.Need, onHand);
    std::int64_t notes = 0, coins = 0, ordered = 0, used = 0, needed = 0, left = 0;
    for (std::size_t k = 0; k < onHand.size(); ++k) {
        const std::int64_t need = order.Need[k], value = sheet.DenomValues[k];
        order.Left[k] = std::max<std::int64_t>(0, onHand[k] - need);
        needed += need * value;
        ordered += order.Order[k] * value;
        // What is taken from the money on hand: need 27 with 10 on hand orders 17 and uses 10;
        // with 30 on hand it uses 27 and 3 are left. Ordered and used amounts therefore add up to
        // the needed one.
        used += (need - order.Order[k]) * value;
        left += order.Left[k] * value;
        // A denomination neither needed nor on hand gets no line; it has added only zeros to the
        // sums above.
        if (need == 0 && onHand[k] == 0) continue;
        const Packing packed = PackPieces(value, order.Order[k]);
        (packed.Notes ? notes : coins) += order.Order[k];
        order.Lines.push_back({Plain(value), Plain(need), Plain(onHand[k]), Plain(order.Order[k]),
                               Grouped(order.Order[k] * value), PackingWithUnits(packed),
                               order.Left[k] ? Plain(order.Left[k]) : ""});
    }
    order.NotePieces = Plain(notes);
    order.CoinPieces = Plain(coins);
    order.AllPieces = Plain(notes + coins);
    order.OrderAmount = Grouped(ordered);
    order.OnHandUsed = Grouped(used);
    order.NeedAmount = Grouped(needed);
    order.LeftAmount = Grouped(left);
    return order;
}

// Rounds up in integers, so a partly filled page counts and no rows give no page.
std::size_t SlipPageCount(std::size_t Rows) { return (Rows + SlipsPerPage - 1) / SlipsPerPage; }

SlipPlace SlipAt(std::size_t index)
{
    // Slips fill a line from left to right before the next line starts: with 2 columns, onPage 4
    // is column 0 of the third line.
    const std::size_t onPage = index % SlipsPerPage;
    return {index / SlipsPerPage, onPage % SlipColumns, onPage / SlipColumns};
}

std::string SlipName(const SheetLine& line) { return line.Name.empty() ? "No. " + line.Number : line.Name; }

CountCheck MakeCountCheck(const KinshuSheet& sheet, const PieceCounts& countedPieces)
{
    CountCheck check;
    std::int64_t needed = 0, counted = 0;
    std::string missing, surplus;
    for (std::size_t k = 0; k < countedPieces.size(); ++k) {
        const std::int64_t need = sheet.TotalPieces[k], value = sheet.DenomValues[k];
        needed += need * value;
        counted += countedPieces[k] * value;
        if (need == 0 && countedPieces[k] == 0) continue;
        // Positive means too many pieces were counted, negative that some are missing.
        const std::int64_t difference = countedPieces[k] - need;
        check.Lines.push_back(
            {k, Plain(value), Plain(need), Plain(countedPieces[k]), difference ? Signed(difference) : ""});
        std::string& list = difference < 0 ? missing : surplus;
        if (difference != 0)
            list += (list.empty() ? "" : "、") + Plain(value) + "円 " + Plain(std::abs(difference)) + "枚";
    }
    check.NeededAmount = Grouped(needed);
    check.CountedAmount = Grouped(counted);
    check.DifferenceAmount = Signed(counted - needed);
    // Judged by the pieces, not by the sum: one 10000 missing and two 5000 too many differ by 0
    // yen, yet do not match, and the verdict names both.
    check.Matches = missing.empty() && surplus.empty();
    if (check.Matches) check.Verdict = "一致しました";
    else {
        if (!missing.empty()) check.Verdict = "足りません: " + missing;
        if (!surplus.empty())
            check.Verdict += (check.Verdict.empty() ? "" : "　") + std::string("多すぎます: ") + surplus;
    }
    return check;
}

// Reads a list such as "10000=27,500=3" in any order; denominations not named stay 0. One bad item
// rejects the whole list: an empty one, as after a trailing comma, a blank, a sign, an unknown
// value or one named twice.
std::optional<PieceCounts> ParsePieceList(std::string_view list)
{
    const std::array<std::int64_t, 10> values = {10000, 5000, 2000, 1000, 500, 100, 50, 10, 5, 1};
    PieceCounts counts{};
    std::array<bool, 10> seen{};
    const auto digits = [](std::string_view text) {
        // Nine digits at most keep std::stoll from throwing out of range, so both parts must pass
        // this test before they are converted.
        return !text.empty() && text.size() <= 9 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        const std::string_view denom = item.substr(0, equals), count = item.substr(equals + 1);
        if (!digits(denom) || !digits(count)) return std::nullopt;
        const auto named = std::find(values.begin(), values.end(), std::stoll(std::string(denom)));
        // "0500" would convert to 500 and be found, so a leading zero is refused separately.
        if (named == values.end() || denom[0] == '0') return std::nullopt;
        // The position in the table of values is the index into PieceCounts.
        const auto k = static_cast<std::size_t>(named - values.begin());
        if (seen[k]) return std::nullopt;
        seen[k] = true;
        counts[k] = std::stoll(std::string(count));
        if (comma == std::string_view::npos) return counts;
        list.remove_prefix(comma + 1);
    }
}
