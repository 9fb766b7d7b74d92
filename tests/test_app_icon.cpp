#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdlib>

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
        for (int i = 0; i < left.width() * 4; ++i)
            sum += std::abs(int(l[i]) - int(r[i]));
    }
    return double(sum) / (double(left.width()) * left.height() * 4);
}

}  // namespace

// The window takes its icon from the resource; the installed PNGs must be
// renders of that same SVG, not of an older one. At 32 pixels antialiasing
// alone makes Qt's render and the committed one differ by about 2 per channel,
// so the comparison starts at 48, where they agree within 0.6.
TEST(AppIcon, ResourceRendersAsTheInstalledPngs)
{
    const QIcon icon(QStringLiteral(":/icons/mabrincalc.svg"));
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
