// The main window as it opens: every control where it belongs with its
// caption and font, the check boxes, and Tab between the field and the list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "mainwindow/MabrinLogic.h"
#include "tests/mainwindow_fixture.h"
#include "tests/worked_example.h"

// Positions are compared relative to each control's parent, so the buttons count from the corner
// of Panel3. Button5 at 149 with a width of 40 ends at 189, exactly the width of Panel3.
TEST_F(MainWindowTest, EveryControlWhereItBelongsWithItsCaptionAndFont)
{
    // Each kind stands for a family and a pixel size together: Form is ＭＳ ゴシック at 15, Label15 is
    // ＭＳ Ｐゴシック at 15 and Button13 is ＭＳ Ｐゴシック at 13.
    enum FontKind { Form, Label15, Button13 };
    const struct {
        const char* Name;
        const char* ClassName;
        QRect Rect;
        // A null caption skips the checks of text, frame, alignment and parent. A row with a
        // caption must name a label or a button, because the branches below cast to one of these.
        const char* Caption;
        FontKind Font;
    } controls[] = {
        {"ListBox1", "QListWidget", {0, 0, 149, 189}, nullptr, Form},
        {"Panel2", "QLabel", {0, 192, 45, 23}, "合計", Label15},
        {"Kei", "QLabel", {46, 192, 103, 23}, "0", Form},
        {"Panel1", "QLabel", {0, 216, 45, 23}, "入力", Label15},
        {"NValEdit1", "TNValEdit", {46, 216, 103, 23}, nullptr, Form},
        {"Panel3", "QWidget", {0, 240, 189, 23}, nullptr, Form},
        {"Button1", "QPushButton", {0, 0, 35, 23}, "読込", Button13},
        {"Button2", "QPushButton", {36, 0, 35, 23}, "保存", Button13},
        {"Button4", "QPushButton", {72, 0, 40, 23}, "Clip→", Button13},
        {"Button3", "QPushButton", {113, 0, 35, 23}, "ｸﾘｱ", Button13},
        {"Button5", "QPushButton", {149, 0, 40, 23}, "→Clip", Button13},
        {"Panel5", "QLabel", {190, 240, 25, 23}, "余", Label15},
        {"Amari", "QLabel", {216, 240, 57, 23}, "0", Form},
    };
    for (const auto& c : controls) {
        QWidget* w = Find<QWidget>(c.Name);
        // The lines below dereference the widget, so a missing name has to end the test here.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(c.ClassName)) << c.Name;
        EXPECT_EQ(w->geometry(), c.Rect) << c.Name;
        if (c.Caption != nullptr) {
            const QString caption = QString::fromUtf8(c.Caption);
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(label->text(), caption) << c.Name;
                EXPECT_EQ(label->frameShape(), QFrame::Panel) << c.Name;
                EXPECT_EQ(label->frameShadow(), QFrame::Sunken) << c.Name;
                // The caption "0" doubles as the mark of a result panel: Kei and Amari are
                // right-aligned, the fixed captions centred.
                EXPECT_EQ(label->alignment(), caption == "0" ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter)
                    << c.Name;
            } else {
                EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->text(), caption) << c.Name;
                EXPECT_EQ(w->parentWidget()->objectName(), "Panel3") << c.Name;
            }
        }
        const QFont font = w->font();
        // This is the family asked for, whatever font the machine puts in its place. An empty
        // family list gives an empty string and fails the comparison.
        EXPECT_EQ(font.families().value(0), c.Font == Form ? "ＭＳ ゴシック" : "ＭＳ Ｐゴシック") << c.Name;
        EXPECT_EQ(font.pixelSize(), c.Font == Button13 ? 13 : 15) << c.Name;
    }

    // Rows stand 24 pixels apart and are 23 high. Row 10 starts at 24 * 9 = 216 and ends at 239,
    // one pixel above Panel3.
    for (int k = 1; k <= 10; ++k) {
        auto* box = Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k).toLatin1());
        auto* count = Find<QLabel>(QStringLiteral("Mai%1").arg(k).toLatin1());
        EXPECT_EQ(box->geometry(), QRect(152, 24 * (k - 1), 64, 23)) << k;
        EXPECT_EQ(count->geometry(), QRect(216, 24 * (k - 1), 57, 23)) << k;
        EXPECT_EQ(box->text().toStdString(), Captions[k - 1]) << k;
        // The third box, the 2000 denomination, is the one that starts unchecked.
        EXPECT_EQ(box->isChecked(), k != 3) << k;
        EXPECT_EQ(count->text(), "0") << k;
        EXPECT_EQ(count->alignment(), Qt::AlignRight | Qt::AlignVCenter) << k;
        EXPECT_EQ(box->font().families().value(0), "ＭＳ ゴシック") << k;
    }

    EXPECT_EQ(window->windowTitle(), "Mabrin Keisan");
    EXPECT_EQ(window->size(), QSize(275, 272));
    // Minimum and maximum equal to the size keep the user from resizing the window, which the
    // fixed positions above rely on.
    EXPECT_EQ(window->minimumSize(), QSize(275, 272));
    EXPECT_EQ(window->maximumSize(), QSize(275, 272));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(edit->ZeroDisplay());
}

// What runs without the window starts from the same denominations.
TEST_F(MainWindowTest, TheCheckBoxesAreTheInitialDenominations)
{
    const std::array<DenomEntry, 10> initial = InitialDenominations();
    // Control names count from 1 and the array from 0, so CheckBox1 is compared with initial[0].
    for (int k = 1; k <= 10; ++k) {
        auto* box = Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(k).toLatin1());
        EXPECT_EQ(box->text().toStdString(), initial[k - 1].CaptionText) << k;
        EXPECT_EQ(box->isChecked(), initial[k - 1].InUse) << k;
    }
}

TEST_F(MainWindowTest, TabAlternatesBetweenTheFieldAndTheListOnly)
{
    // Click focus keeps a button usable by mouse but out of the Tab chain. The five push buttons
    // are children of Panel3, so this search of direct children misses them and the next loop
    // covers them.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << button->objectName().toStdString();
    for (QAbstractButton* button : Find<QWidget>("Panel3")->findChildren<QAbstractButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus) << button->objectName().toStdString();

    window->show();
    window->activateWindow();
    // Without an active window there is no focus widget, and the steps below send their keys to
    // that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    const struct {
        Qt::KeyboardModifiers Modifiers;
        QWidget* Expected;
    } steps[] = {
        {Qt::NoModifier, list},
        {Qt::NoModifier, edit},
        {Qt::ShiftModifier, list},
        {Qt::ShiftModifier, edit},
    };
    for (const auto& step : steps) {
        // Each key goes to wherever the previous step left the focus, so the steps depend on their
        // order. With two stops in the chain, Tab and Shift+Tab both lead to the other one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, step.Modifiers);
        EXPECT_EQ(QApplication::focusWidget(), step.Expected);
    }
}
