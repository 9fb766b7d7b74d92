#pragma once
// How each row of the amount list is paid: the text shown over a row and the
// per-row table copied for a spreadsheet. Texts are code page 932 bytes.
#include <array>
#include <string>
#include <vector>

#include "core/Breakdown.h"
#include "rtl/EncodedText.h"

// "12,345 = 10000×1 + 1000×2 + 100×3 + 10×4 + 5×1", with "+ 余 3" when the
// denominations in use leave something unpaid; "0" for a row of 0.
Cp932Text RowBreakdownText(const Cp932Text& row, const DenomSet& Denoms);

// A header line "金額", the ten captions (DenomCaption) and "余", TAB-separated; then per row
// its digits, the ten counts and the remainder. CR LF line ends.
Cp932Text BreakdownTableText(const std::vector<Cp932Text>& Rows, const DenomSet& Denoms);

// The same table in UTF-8, with a first column "名前" of the rows' names
// (UTF-8, one per row) when at least one row has a name.
Utf8Text NamedBreakdownTableText(const std::vector<Cp932Text>& Rows, const std::vector<Utf8Text>& names,
                                 const DenomSet& Denoms);
