#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "mainwindow/Mabrinmain.h"

namespace {

// Mean difference per premultiplied colour channel, 0..255, of two images of
// the same size.
double MeanChannelDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    long long sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        const uchar* l = left.constScanLine(y);
        const uchar* r = right.constScanLine(y);
        for (int i = 0; i < left.width() * 4; ++i) sum += std::abs(int(l[i]) - int(r[i]));
    }
    return double(sum) / (double(left.width()) * left.height() * 4);
}

}  // namespace

// The window's icon is the committed PNGs of the small sizes, so that the
// program starts without loading the SVG renderer. Runs before anything here
// renders the SVG.
TEST(AppIcon, WindowIconIsTheSmallPngsWithoutTheSvgRenderer)
{
    const QIcon icon = WindowIcon();
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({{32, 32}, {48, 48}, {64, 64}}));
    QList<QImage> shown;
    for (const int size : {32, 48, 64}) shown << icon.pixmap(size, size).toImage();
    std::ifstream maps("/proc/self/maps");
    const std::string mapped(std::istreambuf_iterator<char>(maps), {});
    EXPECT_EQ(mapped.find("libQt6Svg"), std::string::npos);

    for (const QImage& image : shown) {
        const QImage committed(QStringLiteral(MABRIN_ICON_DIR "/mabrincalc-%1.png").arg(image.width()));
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  committed.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << image.width();
    }
}

// The installed PNGs must be renders of the SVG of the icon theme, not of an
// older one. At 32 pixels antialiasing alone makes Qt's render and the
// committed one differ by about 2 per channel, so the comparison starts at
// 48, where they agree within 0.6.
TEST(AppIcon, SvgRendersAsTheInstalledPngs)
{
    const QIcon icon(QStringLiteral(MABRIN_ICON_DIR "/mabrincalc.svg"));
    ASSERT_FALSE(icon.isNull());
    for (const int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage rendered = icon.pixmap(size, size).toImage();
        const QImage committed(QStringLiteral(MABRIN_ICON_DIR "/mabrincalc-%1.png").arg(size));
        ASSERT_EQ(rendered.size(), QSize(size, size));
        ASSERT_EQ(committed.size(), QSize(size, size));
        EXPECT_LT(MeanChannelDifference(rendered, committed), 1.0);
    }
}
