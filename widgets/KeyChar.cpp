/*
 * Reduces a key press to at most one byte: fixed keys first, then Ctrl with a letter, then the
 * event's own text.
 */
#include "widgets/KeyChar.h"

#include <QKeyEvent>
#include <string>

#include "widgets/Clipboard.h"

namespace rtl {

std::optional<char> TypedCharacter(const QKeyEvent& e)
{
    switch (e.key()) {
    case Qt::Key_Backspace: return '\b';
    case Qt::Key_Return:
    case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return '\x1b';
    case Qt::Key_Delete: return std::nullopt;  // some platforms attach DEL; Windows types nothing
    default: break;
    }
    const auto modifiers = e.modifiers();
    // AltGr can arrive as Ctrl+Alt, so Alt sends the press on to its text; Ctrl+C gives 67 - 65 +
    // 1 = 3.
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier) && e.key() >= Qt::Key_A &&
        e.key() <= Qt::Key_Z)
        return static_cast<char>(e.key() - Qt::Key_A + 1);
    const std::string bytes = ToCp932(e.text());
    if (bytes.empty()) return std::nullopt;
    return bytes[0];
}

}  // namespace rtl
