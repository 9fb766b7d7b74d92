#pragma once
// The character a key press types, as a Windows control receives it.
#include <optional>

class QKeyEvent;

namespace rtl {

// Backspace, Enter and Escape type #8, #13 and #27, Ctrl with a letter the
// control characters #1 to #26 (Ctrl+C is #3, Ctrl+V #22, Ctrl+X #24,
// Ctrl+Z #26) whatever text the platform attaches; other keys the first
// code page 932 byte of their text, if any.
std::optional<char> TypedCharacter(const QKeyEvent& e);

}  // namespace rtl
