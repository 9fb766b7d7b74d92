/*
 * Lists the font families in order of preference, so that Qt falls to the next when one is not
 * installed, and sizes the font in pixels, whatever the screen's resolution.
 */
#include "mainwindow/WindowFonts.h"

#include <QStringList>

QFont JapaneseFont(bool proportional, int pixelHeight)
{
    QFont font;
    font.setFamilies(proportional ? QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                                QStringLiteral("Noto Sans CJK JP")}
                                  : QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                                                QStringLiteral("Noto Sans Mono CJK JP")});
    font.setPixelSize(pixelHeight);
    return font;
}
