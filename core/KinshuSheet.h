#pragma once
// The 金種表 as pages: one line per row with its pieces of each denomination
// in use, the 合計 line, and what to get from the bank (準備する現金), with
// the notes in bundles and the coins in rolls. Window-free; a renderer draws
// it as it stands. Texts here are UTF-8, as the rows' names are.
#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/Breakdown.h"
#include "rtl/EncodedText.h"

constexpr int SheetRowsPerPage = 50;
// The table's lines a page has room for: the header, the rows and the 合計 line.
constexpr int SheetLinesPerPage = SheetRowsPerPage + 2;

constexpr std::int64_t NotesPerBundle = 100;  // 束
constexpr std::int64_t CoinsPerRoll = 50;     // 棒金
constexpr std::int64_t SmallestNote = 1000;

// How the pieces of one denomination come from the bank: full bundles of
// notes or rolls of coins, and the loose pieces (バラ) besides them.
struct Packing {
    bool Notes = false;
    std::int64_t Packs = 0;
    std::int64_t Loose = 0;
};
Packing PackPieces(std::int64_t value, std::int64_t count);

// "束 0・バラ 53" for notes, "棒金 2本・バラ 30" for coins.
Utf8Text PackingText(const Packing& packed);

// One denomination's pieces, their worth and their packing:
// "100円 × 130枚 = 13,000円（棒金 2本・バラ 30）".
Utf8Text DenominationSummaryText(const DenomValue& denom, std::int64_t count);

struct SheetLine {
    Utf8Text Number;  // "1", "2", …; empty on the 合計 line
    Utf8Text Name;
    Utf8Text Amount;               // grouped in threes: "12,345"
    std::vector<Utf8Text> Counts;  // one per denomination column; empty for 0
    Utf8Text Remainder;            // grouped; empty for 0
    // The same figures as numbers, for the subtotals and the slips.
    std::int64_t AmountYen = 0;
    std::int64_t RemainderYen = 0;
    std::array<std::int64_t, 10> Pieces{};  // by denomination index, 10000 down to 1
};

// One line of 準備する現金, for a denomination with pieces.
struct BankLine {
    Utf8Text Denomination;  // "10000"
    Utf8Text Count;
    Utf8Text Amount;   // Denomination × Count, grouped
    Utf8Text Packing;  // as PackingText
};

struct SheetPage {
    std::size_t FirstRow = 0;
    std::size_t RowCount = 0;
    bool TotalLine = false;     // the 合計 line follows the rows
    bool BankSummary = false;   // 準備する現金 follows
    bool SubtotalLine = false;  // the 小計 line of the page's rows follows them
    SheetLine Subtotal;
};

struct KinshuSheet {
    Utf8Text DateText;                      // "2024/05/06"
    std::vector<Utf8Text> UnusedDenoms;     // "2000", … in the captions' order
    bool ShowsNames = false;                // some row has a name
    bool ShowsRemainder = false;            // some row leaves something unpaid
    std::vector<Utf8Text> DenomColumns;     // the denominations in use: "10000", …
    std::vector<std::size_t> DenomIndices;  // their indices among the ten
    std::array<std::int64_t, 10> DenomValues{};
    std::array<std::int64_t, 10> TotalPieces{};  // the 合計 line's counts, 0 for those not in use
    std::vector<SheetLine> Lines;                // one per row
    SheetLine Total;                             // the 合計 line: the panels' counts
    std::vector<BankLine> Bank;
    Utf8Text NotePieces, CoinPieces, AllPieces;
    Utf8Text BankAmount;           // the sum of the bank lines' amounts
    Utf8Text TotalRemainder;       // grouped, "0" when nothing is left
    std::vector<SheetPage> Pages;  // at least one
};

// The lines that 準備する現金 takes on a page: a blank line, its title, its
// header, the bank lines, the pieces line and the check line.
int BankSummaryLines(const KinshuSheet& sheet);

// The sheet of Rows (amount rows as the list holds them) with their names
// (one per row, or fewer: a missing name is empty) paid with Denoms, made on
// date. Rows are paid as BreakdownAmounts pays them, so the 合計 line holds
// its counts. The rows fill pages of SheetRowsPerPage; 準備する現金 goes
// under the 合計 line when the last page has room for it, else on a page of
// its own.
KinshuSheet MakeKinshuSheet(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names,
                            const DenomSet& Denoms, const std::tm& date);
