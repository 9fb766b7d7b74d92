#pragma once
// What a payday puts on paper besides the 金種表's figures: the sheet's
// settings and its layout on a real page (wrapped names, rows per page, 小計),
// the bank order that leaves out what is already on hand, the envelope slips
// and the count check. Window-free: lengths are worked out in millimetres for
// the fixed-pitch face, in which every character is half or one em wide, so
// that a renderer draws what was laid out here. Texts are UTF-8.
#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/KinshuSheet.h"

using PieceCounts = std::array<std::int64_t, 10>;  // by denomination index, 10000 down to 1

// What the head of every paper shows.
struct SheetSettings {
    Utf8Text Title;
    Utf8Text PayDate;  // "2026/12/25"
    Utf8Text Author;   // may be empty
};

// "2026年12月分 給与" for a day in December 2026.
Utf8Text DefaultSheetTitle(const std::tm& day);
// The default title, and today as the pay date, with no author.
SheetSettings DefaultSheetSettings(const std::tm& today);
// "2026/12/25".
Utf8Text SlashedDate(const std::tm& day);

// Packing written with its units: "12束・バラ 50枚", "棒金 2本・バラ 30枚",
// "バラ 3枚", "2束"; "0枚" for nothing.
Utf8Text PackingWithUnits(const Packing& packed);

// ---- The sheet on a page --------------------------------------------------

// The area inside the page's margins.
struct PaperArea {
    double WidthMm = 0;
    double HeightMm = 0;
};
// A4 inside margins of 12 mm.
PaperArea A4Area(bool landscape);

constexpr double TableTypePt = 8;         // the table's figures and names
constexpr double SmallestNameTypePt = 7;  // a name that needs it on its two lines
constexpr double TableLineMm = 4;         // one line of the table
constexpr double SheetHeadMm = 20;        // title, settings and stamp boxes
constexpr double SheetFootMm = 6;         // the page number
constexpr double CellPaddingMm = 1.2;     // each side of a cell

double PointsToMm(double points);

// The width of Text in the fixed-pitch face, in ems: half an em for ASCII,
// Latin-1 and half-width katakana, one for every other character.
double TextEms(std::string_view Text);

struct PaydayColumn {
    Utf8Text Header;
    double WidthMm = 0;
    bool Text = false;  // the names; every other column holds figures
};

// A name as drawn in its cell: one line at the table's type size, or two at
// the largest size from there down to SmallestNameTypePt at which they fit;
// the second line cut short with "…" when not even that is enough.
struct NameCell {
    std::vector<Utf8Text> Lines;
    double TypePt = TableTypePt;
};

struct SheetPaper {
    int LinesPerPage = 0;  // table lines: header, rows, 小計 and 合計
    std::vector<PaydayColumn> Columns;
    std::vector<NameCell> Names;  // one per row when the sheet shows names
    std::vector<int> RowLines;    // table lines each row takes
    // The rows' pages: on a sheet of one page the 合計 line follows the
    // rows; on more, every page has its 小計 line and the last the 合計 too.
    std::vector<SheetPage> Pages;
};

// The sheet laid out on area: columns as wide as their widest figure, the
// page's spare width shared out among all but No., names wrapped to the
// name column, and as many rows on a page as its height holds.
SheetPaper LayOutSheetPaper(const KinshuSheet& sheet, const PaperArea& area);

// ---- The bank order -----------------------------------------------------

struct OrderLine {
    Utf8Text Denomination;  // "10000"
    Utf8Text Need, OnHand, Order;
    Utf8Text Amount;   // of the order
    Utf8Text Packing;  // of the order, with units
    Utf8Text Left;     // on hand beyond the need (残る); empty for 0
};

struct BankOrder {
    PieceCounts Need{}, OnHand{}, Order{}, Left{};
    std::vector<OrderLine> Lines;                // denominations needed or on hand
    Utf8Text NotePieces, CoinPieces, AllPieces;  // ordered
    Utf8Text OrderAmount;                        // 受け取る金額の計
    Utf8Text OnHandUsed;                         // the cash on hand that pays
    Utf8Text NeedAmount;                         // 必要な金額
    Utf8Text LeftAmount;                         // 残る, "0" for none
};

// What to get from the bank: max(0, need − on hand) for each denomination.
PieceCounts OrderedPieces(const PieceCounts& need, const PieceCounts& onHand);

// The order of OrderedPieces with its figures; what is on hand beyond the
// need is left over.
BankOrder MakeBankOrder(const KinshuSheet& sheet, const PieceCounts& onHand);

// ---- Envelope slips -----------------------------------------------------

constexpr std::size_t SlipColumns = 2;
constexpr std::size_t SlipRows = 4;
constexpr std::size_t SlipsPerPage = SlipColumns * SlipRows;
constexpr double SlipWidthMm = 105;
constexpr double SlipHeightMm = 74;

std::size_t SlipPageCount(std::size_t Rows);

struct SlipPlace {
    std::size_t Page = 0, Column = 0, Row = 0;
};
// Where the slip of row index goes: across, then down, eight to a page.
SlipPlace SlipAt(std::size_t index);

// The slip's name line: the row's name, or "No. 3" for a row without one.
Utf8Text SlipName(const SheetLine& line);

// ---- The count check ----------------------------------------------------

struct CountCheckLine {
    std::size_t Index = 0;  // among the ten
    Utf8Text Denomination;
    Utf8Text Needed, Counted;
    Utf8Text Difference;  // "+2", "-3", "" when even
};

struct CountCheck {
    std::vector<CountCheckLine> Lines;  // denominations needed or counted
    Utf8Text NeededAmount, CountedAmount;
    Utf8Text DifferenceAmount;  // signed, "0" when even
    bool Matches = false;
    Utf8Text Verdict;  // "一致しました", or what is short and what is over
};

// The counted pieces against the need of the sheet (what came from the bank
// and what was on hand together).
CountCheck MakeCountCheck(const KinshuSheet& sheet, const PieceCounts& countedPieces);

// ---- On-hand lists --------------------------------------------------------

// Pieces per denomination written "10000=20,1000=35": each denomination at
// most once, counts of plain digits up to 9 digits. No value when the list
// is not so.
std::optional<PieceCounts> ParsePieceList(std::string_view list);
