#pragma once
// Clipboard text, in code page 932.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qtcore/Cp932Qt.h"

namespace rtl {

// Whether the clipboard holds plain text; the text itself is not fetched.
bool ClipboardHasText();

// The clipboard's plain text in code page 932, every line end CR LF: a lone
// CR or LF becomes CR LF. No value when the clipboard holds no text.
std::optional<std::string> ClipboardText();

// The same for an import of at most maxLines lines: a text with more line
// ends than that is refused before any conversion, as TooManyLines.
struct ClipboardImportText {
    bool TooManyLines = false;
    std::optional<std::string> Text;
};
ClipboardImportText ClipboardTextOfLines(std::int64_t maxLines);

// Puts a code page 932 text on the clipboard as plain text.
void SetClipboardText(std::string_view bytes);

}  // namespace rtl
