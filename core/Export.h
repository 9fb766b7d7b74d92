#pragma once
// The texts the list gives out: the counts for the clipboard (→Clip), the
// rows for 保存, and the file name 保存 proposes.
#include <array>
#include <ctime>
#include <string>
#include <vector>

// Ten lines of caption, TAB, count and CR LF.
std::string ResultClipboardText(const std::array<std::string, 10>& Captions,
                                const std::array<std::string, 10>& CountTexts);

// One line per row: the row's digits and CR LF.
std::string SaveFileText(const std::vector<std::string>& Rows);

// "MAB", the date and time as YYYYMMDDHHNN, ".txt".
std::string DefaultSaveFileName(const std::tm& Now);  // local broken-down time
