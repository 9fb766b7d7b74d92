#pragma once
// Clipboard text and code page 932 at the Qt boundary.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "rtl/Cp932Qt.h"

namespace rtl {

// The clipboard's plain text in code page 932, every LF not after a CR made
// CR LF; no value when the clipboard holds no text.
std::optional<std::string> ClipboardText();

// Puts a code page 932 text on the clipboard as plain text.
void SetClipboardText(std::string_view bytes);

}  // namespace rtl
