#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>

#include "rtl/Clipboard.h"

TEST(Cp932Conversion, RoundTripsAndMarksWhatTheCodePageCannotHold)
{
    const QString text = QString::fromUtf8("金額 １２，３４５ ｱ ￥500");
    const std::string bytes = rtl::ToCp932(text);
    EXPECT_EQ(bytes, "\x8b\xe0\x8a\x7a \x82\x50\x82\x51\x81\x43\x82\x52\x82\x53\x82\x54 \xb1 \x81\x8f" "500");
    EXPECT_EQ(rtl::FromCp932(bytes), text);
    EXPECT_EQ(rtl::ToCp932(QString::fromUtf8("a\U0001F600b\u00e9")), "a?b?");
    EXPECT_EQ(rtl::ToCp932(QString::fromUtf8("\u00a5500\u203e")), "\\500~");
}

// ASCII texts take a road of their own; it must give what the code page's
// converter gives, byte for byte, in both directions.
TEST(Cp932Conversion, AsciiTextsAsTheConverterHasThem)
{
    QStringEncoder encoder("windows-31j", QStringConverter::Flag::Stateless);
    QStringDecoder decoder("windows-31j", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(encoder.isValid() && decoder.isValid());
    for (char16_t c = 0; c < 0x80; ++c) {
        const QString text = QStringLiteral("12,345") + QChar(c);
        const std::string bytes = "12,345" + std::string(1, static_cast<char>(c));
        EXPECT_EQ(rtl::ToCp932(text), QByteArray(encoder.encode(text)).toStdString()) << int(c);
        EXPECT_EQ(rtl::FromCp932(bytes), QString(decoder.decode(QByteArray::fromStdString(bytes)))) << int(c);
    }
    EXPECT_EQ(rtl::ToCp932(QString()), "");
    EXPECT_EQ(rtl::FromCp932(""), QString());
}

TEST(Clipboard, TextInWithWindowsLineEndsAndOut)
{
    const struct { const char* clipboard; const char* staged; } cases[] = {
        {"1\n2\r\n3\r4\n", "1\r\n2\r\n3\r\n4\r\n"},
        {"500\r600\r700\r", "500\r\n600\r\n700\r\n"},  // old Mac line ends
        {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},
        {"\n", "\r\n"},
        {"1\t2", "1\t2"},
    };
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
        EXPECT_EQ(rtl::ClipboardText(), std::optional<std::string>(c.staged)) << c.clipboard;
    }

    rtl::SetClipboardText("10000\t1\r\n\x8b\xe0");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("10000\t1\r\n金"));

    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG"));
    QGuiApplication::clipboard()->setMimeData(image);
    EXPECT_EQ(rtl::ClipboardText(), std::nullopt);
}
