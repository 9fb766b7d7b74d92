#include "rtl/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>

namespace rtl {

namespace {
constexpr const char* CodePage932 = "windows-31j";
}

std::string ToCp932(const QString& source)
{
    // The yen sign and the overline that Japanese keyboards and UTF-8 texts
    // carry are the code page's own 0x5C and 0x7E, as Windows converts them.
    QString text = source;
    text.replace(QChar(0x00A5), QLatin1Char('\\')).replace(QChar(0x203E), QLatin1Char('~'));
    QStringEncoder encoder(CodePage932, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) {
        // Encode character by character so that each one the code page
        // cannot hold becomes a single "?".
        bytes.clear();
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QStringEncoder one(CodePage932, QStringConverter::Flag::Stateless);
            const QByteArray piece = one.encode(QStringView(text).mid(i, n));
            bytes += one.hasError() ? QByteArray("?") : piece;
            i += n;
        }
    }
    return bytes.toStdString();
}

QString FromCp932(std::string_view bytes)
{
    QStringDecoder decoder(CodePage932, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::optional<std::string> ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    const std::string raw = ToCp932(data->text());
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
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
