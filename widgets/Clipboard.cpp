#include "widgets/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <limits>

namespace rtl {

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

std::optional<std::string> ClipboardText()
{
    return ClipboardTextOfLines(std::numeric_limits<std::int64_t>::max()).Text;
}

ClipboardImportText ClipboardTextOfLines(std::int64_t maxLines)
{
    if (!ClipboardHasText()) return {};
    const QString source = QGuiApplication::clipboard()->mimeData()->text();
    // Every LF ends a line once it is made CR LF, and the conversion makes
    // no other CR LF: more LFs than lines, and the text is refused unread.
    if (source.count(QLatin1Char('\n')) > maxLines) return {true, std::nullopt};
    const std::string raw = ToCp932(source);
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r' && raw[i] != '\n') {
            text += raw[i];
            continue;
        }
        text += "\r\n";  // CR LF, a lone CR and a lone LF all end a line
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
    return {false, text};
}

void SetClipboardText(std::string_view bytes) { QGuiApplication::clipboard()->setText(FromCp932(bytes)); }

}  // namespace rtl
