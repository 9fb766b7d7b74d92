/*
 * Carries plain text between the clipboard and code page 932 bytes, giving the text it reads CR LF
 * line ends.
 */
#include "rtl/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace rtl {

std::optional<std::string> ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    const std::string raw = ToCp932(data->text());
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // "a\nb\r\n" becomes "a\r\nb\r\n"; the test of i keeps an LF at the very start from
        // reading before the text.
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r')) text += '\r';
        text += raw[i];
    }
    return text;
}

void SetClipboardText(std::string_view bytes)
{
    QGuiApplication::clipboard()->setText(FromCp932(bytes));
}

}  // namespace rtl
