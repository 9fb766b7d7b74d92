#include "qtcore/Cp932Qt.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "rtl/Cp932.h"

namespace rtl {

namespace {

constexpr const char* CodePage932 = "windows-31j";

// Most texts here (amounts, captions, typed digits) are plain ASCII, which
// code page 932 holds as it is: they are copied, as a converter costs far
// more to set up than such a text to copy. The converter's table swaps the
// control codes 0x1A, 0x1C and 0x7F, as IBM's code pages do; texts holding
// them take the converter's road, so that every text converts alike.
bool IsPlainAscii(char16_t c) { return c < 0x80 && c != 0x1A && c != 0x1C && c != 0x7F; }

bool IsPlainAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return IsPlainAscii(c.unicode()); });
}

bool IsPlainAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return IsPlainAscii(static_cast<unsigned char>(b)); });
}

// The converter puts the pair 0xFC 0xFC, which the code page leaves
// undefined, for each character it cannot convert; each such pair standing
// where a character starts becomes "?".
std::string MarkUnconvertible(const QByteArray& converted)
{
    constexpr unsigned char Substitute = 0xFC;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(converted.size()));
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const auto b = static_cast<unsigned char>(converted[i]);
        if (!IsDBCSLeadByte(b) || i + 1 == converted.size()) {
            bytes += static_cast<char>(b);
        } else if (b == Substitute && static_cast<unsigned char>(converted[i + 1]) == Substitute) {
            bytes += '?';
            ++i;
        } else {
            bytes += static_cast<char>(b);
            bytes += converted[++i];
        }
    }
    return bytes;
}

}  // namespace

std::string ToCp932(const QString& source)
{
    if (IsPlainAscii(source)) {
        std::string bytes(static_cast<std::size_t>(source.size()), '\0');
        std::transform(source.begin(), source.end(), bytes.begin(),
                       [](QChar c) { return static_cast<char>(c.unicode()); });
        return bytes;
    }
    // The yen sign and the overline that Japanese keyboards and UTF-8 texts
    // carry are the code page's own 0x5C and 0x7E, as Windows converts them.
    QString text = source;
    text.replace(QChar(0x00A5), QLatin1Char('\\')).replace(QChar(0x203E), QLatin1Char('~'));
    QStringEncoder encoder(CodePage932, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    return encoder.hasError() ? MarkUnconvertible(bytes) : bytes.toStdString();
}

QString FromCp932(std::string_view bytes)
{
    if (IsPlainAscii(bytes)) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder decoder(CodePage932, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace rtl
