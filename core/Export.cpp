// The texts that leave the program: the counts for the clipboard, the saved
// list and its proposed file name.
#include "core/Export.h"

#include "common/RQ_Kyotu.h"
#include "rtl/DateTime.h"

std::string ResultClipboardText(const std::array<std::string, 10>& Captions,
                                const std::array<std::string, 10>& CountTexts)
{
    std::string text;
    for (std::size_t k = 0; k < Captions.size(); ++k) text += Captions[k] + '\t' + CountTexts[k] + "\r\n";
    return text;
}

std::string SaveFileText(const std::vector<std::string>& Rows)
{
    std::string text;
    for (const std::string& row : Rows) text += ExtractIntDigits(row) + "\r\n";
    return text;
}

std::string DefaultSaveFileName(const std::tm& Now)
{
    return "MAB" + rtl::FormatDateTime("YYYYMMDDHHNN", Now) + ".txt";
}
