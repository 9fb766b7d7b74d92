#pragma once
// Clipboard text and code page 932 at the Qt boundary.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// Code page 932 bytes of a text; "¥" and "‾" become 0x5C and 0x7E, and any
// other character the code page cannot hold becomes "?".
std::string ToCp932(const QString& source);
QString FromCp932(std::string_view bytes);

// The clipboard's plain text in code page 932, every line end CR LF: a lone
// CR or LF becomes CR LF. No value when the clipboard holds no text.
std::optional<std::string> ClipboardText();

// Puts a code page 932 text on the clipboard as plain text.
void SetClipboardText(std::string_view bytes);

}  // namespace rtl
