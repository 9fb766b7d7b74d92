// The fair floor of the start-up benchmark: a bare widget of the main
// window's size that paints the window's texts in the window's fonts
// (the fixed-pitch face at 15 px, the proportional one at 15, 13 and 11 px),
// so that it pays what any Japanese window pays before its first frame:
// the font configuration, the Japanese fonts, shaping.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "mainwindow/WindowFonts.h"

namespace {

class Texts : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(JapaneseFont(false, 15));
        const QStringList denominations = {QStringLiteral("10000"), QStringLiteral(" 5000"), QStringLiteral(" 2000"),
                                           QStringLiteral(" 1000"), QStringLiteral("  500"), QStringLiteral("  100"),
                                           QStringLiteral("   50"), QStringLiteral("   10"), QStringLiteral("    5"),
                                           QStringLiteral("    1")};
        for (int i = 0; i < denominations.size(); ++i) {
            painter.drawText(150, 20 + 18 * i, denominations[i]);
            painter.drawText(220, 20 + 18 * i, QStringLiteral("0"));
        }
        painter.setFont(JapaneseFont(true, 15));
        for (const auto& [y, caption] : {std::pair{200, QStringLiteral("合計")}, std::pair{230, QStringLiteral("入力")},
                                         std::pair{260, QStringLiteral("余")}})
            painter.drawText(10, y, caption);
        painter.setFont(JapaneseFont(true, 13));
        const QStringList buttons = {QStringLiteral("読込"), QStringLiteral("保存"), QStringLiteral("ｸﾘｱ"),
                                     QStringLiteral("Clip→"), QStringLiteral("→Clip")};
        for (int i = 0; i < buttons.size(); ++i) painter.drawText(10, 20 + 24 * i, buttons[i]);
        painter.setFont(JapaneseFont(true, 11));
        painter.drawText(100, 190, QStringLiteral("0件"));  // the list's row count
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Texts window;
    window.setWindowTitle(QStringLiteral("Mabrin Keisan"));
    window.setFixedSize(275, 272);
    window.show();
    return QApplication::exec();
}
