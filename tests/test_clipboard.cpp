/*
 * Checks the conversion between Qt's text and code page 932, and the clipboard functions built on
 * it. The conversion tests compare exact bytes; the clipboard tests put text on the application's
 * clipboard and read it through rtl, or the other way round. As that clipboard is shared, each
 * step sets the contents it needs before it reads.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>

#include "widgets/Clipboard.h"

TEST(Cp932Conversion, RoundTripsAndMarksWhatTheCodePageCannotHold)
{
    const QString text = QString::fromUtf8("金額 １２，３４５ ｱ ￥500");
    const std::string bytes = rtl::ToCp932(text);
    EXPECT_EQ(bytes,
              "\x8b\xe0\x8a\x7a \x82\x50\x82\x51\x81\x43\x82\x52\x82\x53\x82\x54 \xb1 \x81\x8f"
              "500");
    EXPECT_EQ(rtl::FromCp932(bytes), text);
    // The emoji is two UTF-16 units but gives a single question mark.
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
    // Starts at the zero character, which must not end the text early; std::string(1, c) keeps it
    // as a byte.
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
    const struct {
        const char* Clipboard;
        const char* Staged;
    } cases[] = {
        {"1\n2\r\n3\r4\n", "1\r\n2\r\n3\r\n4\r\n"},
        {"500\r600\r700\r", "500\r\n600\r\n700\r\n"},  // old Mac line ends
        {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"},
        {"\n", "\r\n"},
        {"1\t2", "1\t2"},
    };
    // CR LF is one line end, a lone CR or LF is one too: "\r\r\n\n\r" splits into CR, CR LF, LF
    // and CR, four in all.
    for (const auto& c : cases) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.Clipboard));
        EXPECT_EQ(rtl::ClipboardText(), std::optional<std::string>(c.Staged)) << c.Clipboard;
    }

    rtl::SetClipboardText("10000\t1\r\n\x8b\xe0");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("10000\t1\r\n金"));

    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG"));
    // The clipboard takes ownership of image, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(image);
    // No text at all is nullopt, which differs from an empty text.
    EXPECT_EQ(rtl::ClipboardText(), std::nullopt);
}

// The converter marks what it cannot convert; only those marks become "?",
// never the bytes of a character that happen to look alike.
TEST(Cp932Conversion, EveryCharacterTheCodePageCannotHoldIsOneQuestionMark)
{
    const struct {
        const char* Utf8;
        std::string Cp932;
    } cases[] = {
        {"\u9ad9\U0001F600", "\xfb\xfc?"},  // 髙 ends in 0xFC
        {"\U0001F600\U0001F600\u3042", "??\x82\xa0"},
        {"\u2014x\u00e9", "?x?"},
        {"12\u00a5\u00e9", "12\\?"},
    };
    for (const auto& c : cases) EXPECT_EQ(rtl::ToCp932(QString::fromUtf8(c.Utf8)), c.Cp932) << c.Utf8;
    // Half of a surrogate pair is no character, yet it too becomes one mark.
    const QChar loneSurrogate[] = {QChar(u'1'), QChar(0xD800), QChar(u'2')};
    EXPECT_EQ(rtl::ToCp932(QString(loneSurrogate, 3)), "1?2");
}

TEST(Clipboard, AnImportTakesAtMostSoManyLinesAndRefusesMoreUnconverted)
{
    const QString line = QStringLiteral("1\t\u91d1\n");
    QGuiApplication::clipboard()->setText(line.repeated(1000));
    rtl::ClipboardImportText got = rtl::ClipboardTextOfLines(1000);
    EXPECT_FALSE(got.TooManyLines);
    ASSERT_TRUE(got.Text.has_value());
    // Each line becomes six bytes: the 1, the tab, two for the kanji and two for CR LF.
    EXPECT_EQ(got.Text->size(), 1000u * 6);

    QGuiApplication::clipboard()->setText(line.repeated(1001));
    got = rtl::ClipboardTextOfLines(1000);
    EXPECT_TRUE(got.TooManyLines);
    // A refusal carries no text, though the clipboard does have some, as the next check shows.
    EXPECT_FALSE(got.Text.has_value());
    EXPECT_TRUE(rtl::ClipboardHasText());

    QGuiApplication::clipboard()->clear();
    got = rtl::ClipboardTextOfLines(1000);
    // An empty clipboard sets neither field, so a caller can tell it from a refusal.
    EXPECT_FALSE(got.TooManyLines || got.Text.has_value());
    EXPECT_FALSE(rtl::ClipboardHasText());
}
