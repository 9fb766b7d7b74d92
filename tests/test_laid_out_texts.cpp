// Lines drawn through LaidOutTexts land where QPainter::drawText puts them,
// one at a time or gathered, taken as they stand or handed back to drawText.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <functional>

#include "mainwindow/LaidOutTexts.h"

namespace {

QFont Face(bool figures)
{
    // One face has fixed-width figures and the other proportional characters. The size is set in
    // pixels, so it doesn't depend on the resolution of the device.
    QFont font;
    font.setFamilies(figures ? QStringList{QStringLiteral("IPAGothic")} : QStringList{QStringLiteral("IPAPGothic")});
    font.setPixelSize(40);
    return font;
}

// The smallest rectangle holding every pixel that was drawn on.
QRect Ink(const std::function<void(QPainter&)>& paint)
{
    QImage image(900, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter ends with this block, so drawing is finished before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        paint(painter);
    }
    // Starts out null, and uniting it with a pixel gives that pixel's square. If nothing was drawn
    // it stays empty. Any colour but pure white counts, so the grey edges of smoothed glyphs are
    // included.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

struct Cell {
    bool Figures;
    QRectF Box;
    // Alignment as drawText takes it; without a vertical flag the line sits at the top of the box.
    int Flags;
    QString Text;
};

}  // namespace

TEST(LaidOutTexts, LinesLandWhereDrawTextPutsThem)
{
    // The fractional corner of the wide box makes both ways of drawing face the same rounding. The
    // narrow box is too small for its text, so the clipped edge is compared as well.
    const QRectF wide(20.5, 30.25, 700, 90), narrow(20, 150, 120, 60);
    const struct {
        const char* Label;
        Cell Drawn;
    } cases[] = {
        {"right, centred down", {true, wide, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1,234,567")}},
        {"left, centred down", {false, wide, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("山田 太郎")}},
        {"centred both ways", {false, wide, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("金額")}},
        {"at the bottom", {false, wide, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("1 / 21")}},
        {"at the top", {true, wide, Qt::AlignRight, QStringLiteral("10000")}},
        {"wider than its box: clipped",
         {false, narrow, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("とても長い名前")}},
        {"taller than its box: clipped",
         {true, QRectF(20, 150, 300, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("8,768")}},
        {"blanks at the ends", {false, wide, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(" 名前 ")}},
        {"a tab inside", {false, wide, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("a\tb")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const Cell& cell = c.Drawn;
        // drawText uses the font set on the painter, while Draw below is handed the font with each
        // call.
        const QRect byDrawText = Ink([&](QPainter& painter) {
            painter.setFont(Face(cell.Figures));
            painter.drawText(cell.Box, cell.Flags, cell.Text);
        });
        // Two empty rectangles would compare equal, so the reference must have drawn something.
        EXPECT_FALSE(byDrawText.isEmpty());
        EXPECT_EQ(Ink([&](QPainter& painter) {
                      LaidOutTexts(painter).Draw(Face(cell.Figures), cell.Box, cell.Flags, cell.Text);
                  }),
                  byDrawText);
    }
}

TEST(LaidOutTexts, GatheredLinesAndTheSameTextAgainLandAsOneByOne)
{
    // "12,345" comes twice with the same font and differs only in its box, so a layout used again
    // must still land in the new place. The faces alternate, and the last box, 40 wide, cuts its
    // text off.
    const Cell cells[] = {
        {true, QRectF(0, 10, 200, 50), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("12,345")},
        {false, QRectF(200, 10, 300, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("鈴木")},
        {true, QRectF(500, 10, 60, 50), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("3")},
        {true, QRectF(0, 200, 200, 50), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("12,345")},  // again
        {false, QRectF(560, 200, 40, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("はみ出す名前")},
    };
    const QRect oneByOne = Ink([&](QPainter& painter) {
        for (const Cell& cell : cells) {
            painter.setFont(Face(cell.Figures));
            painter.drawText(cell.Box, cell.Flags, cell.Text);
        }
    });
    const QRect gathered = Ink([&](QPainter& painter) {
        LaidOutTexts texts(painter);
        // It needs a name to live through the loop, since a temporary would end at once. Declared
        // after texts, it is destroyed before texts and before Ink reads the image.
        const LaidOutTexts::Gathering together(texts);
        for (const Cell& cell : cells) texts.Draw(Face(cell.Figures), cell.Box, cell.Flags, cell.Text);
    });
    EXPECT_EQ(gathered, oneByOne);
}

TEST(LaidOutTexts, WidthsAreTheFontMetricsWidths)
{
    // Nothing is drawn here. The image is the paint device for both the painter and the font
    // metrics, so the two measure at the same resolution.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    LaidOutTexts texts(painter);
    for (const bool figures : {true, false})
        for (const QString& text : {QStringLiteral("1,234,567"), QStringLiteral("社員 12"), QStringLiteral(" a\tb ")})
            EXPECT_DOUBLE_EQ(texts.Width(Face(figures), text),
                             QFontMetricsF(Face(figures), &image).horizontalAdvance(text))
                << text.toStdString();
}
