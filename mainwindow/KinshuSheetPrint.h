#pragma once
// The 金種表 drawn on paper, in a print preview or into a PDF: one renderer
// for every paged device.
#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "core/KinshuSheet.h"
#include "core/PaydayPaper.h"

class QPagedPaintDevice;
class QPageLayout;
class QString;

// A4 portrait with margins of 12 mm: the page the sheet is laid out for.
QPageLayout KinshuSheetPageLayout();

// Draws every page of sheet on device, from its current page on, scaled to
// the page's printable area. False when the device cannot be painted on.
bool PaintKinshuSheet(const KinshuSheet& sheet, QPagedPaintDevice& device);

// Writes the sheet of Rows, names, Denoms and date (as MakeKinshuSheet takes
// them) as a PDF at path (bytes as given) through rtl::WriteWholeFile: only a
// regular file is replaced, and only once the whole PDF is written. Needs a
// QGuiApplication, on any platform plugin. On failure any file at path is
// left as it was and std::system_error is thrown, naming path.
void WriteKinshuSheetPdf(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names, const DenomSet& Denoms,
                         const std::tm& date, const std::string& path);

// The papers of a payday, each drawn by the same renderer as the sheet: the
// 金種表 with its settings, the bank order on a page of its own, both in one
// document, the envelope slips (eight to an A4 page), or the one page of a
// count check.
enum class PaydayPaperKind { Sheet, BankOrder, SheetAndBankOrder, Slips, CountCheck };

struct PaydayPapers {
    KinshuSheet Sheet;  // as MakeKinshuSheet makes it
    SheetSettings Settings;
    PieceCounts OnHand{};   // what the bank order leaves out
    PieceCounts Counted{};  // what the count check counted
};

// "金種表", "給与袋の明細", …: the name of a document of kind.
QString PaydayPaperName(PaydayPaperKind kind);

// The page each kind is laid out for: A4 portrait with margins of 12 mm, the
// slips without margins (their cut lines run to the paper's edge).
QPageLayout PaydayPageLayout(PaydayPaperKind kind);

// Draws the pages of kind on device as PaintKinshuSheet does; the sheet
// follows the device's page size and orientation.
bool PaintPaydayPapers(PaydayPaperKind kind, const PaydayPapers& papers, QPagedPaintDevice& device);

// Them as the bytes of a PDF (for standard output); empty when they cannot
// be drawn.
std::string PaydayPdf(PaydayPaperKind kind, const PaydayPapers& papers);

// Writes them as a PDF at path, as WriteKinshuSheetPdf writes the sheet.
void WritePaydayPdf(PaydayPaperKind kind, const PaydayPapers& papers, const std::string& path);
