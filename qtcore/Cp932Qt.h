#pragma once
// Code page 932 at the Qt boundary: QString to and from Shift-JIS bytes.
#include <QString>
#include <string>
#include <string_view>

namespace rtl {

// Code page 932 bytes of a text; "¥" and "‾" become 0x5C and 0x7E, and any
// other character the code page cannot hold becomes "?".
std::string ToCp932(const QString& source);
QString FromCp932(std::string_view bytes);

}  // namespace rtl
