#pragma once
// What the window tells in its notice bar after its work, and the sheet
// preview's summary of a read: window-free texts in UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sheet/SheetReader.h"

// The amounts of list rows (as MakeAmountRow writes them) added up, in yen.
std::int64_t RowsTotal(const std::vector<std::string>& Rows);

// "48件を読み込みました（合計 12,753,547円）".
std::string ImportedNotice(std::size_t count, std::int64_t total);

// "48件を pay.txt に追加しました"; when the same text had already been added
// to that file in this session, it says so first.
std::string AppendedNotice(std::size_t count, const std::string& fileName, bool addedBefore);

// After a paper of the list (金種表, ...) is written as a PDF, and after the
// named list CSV is written.
std::string PdfNotice(const std::string& paper, std::size_t count, const std::string& fileName);
std::string NamedListNotice(std::size_t count, const std::string& fileName);

// A column as the preview's choosers and marks name it: "4 支給額", or
// "4列目" when the heading has no title there. number is 1-based.
std::string SheetColumnLabel(const SheetResult& sheet, int number);

// "48件・合計 12,753,547円（飛ばした行: 見出し 1・合計行 1）", then the
// rows that cannot be read and those beyond the list's room.
std::string SheetSummaryText(const SheetResult& sheet);

// The pointer from the list's own import to the sheet route:
// "表のようです。支給額の列だけを読むと 48件・合計 12,753,547円です。".
std::string SheetPointerText(const SheetResult& sheet);
