/*
 * Gives the field a new value while a neighbour has the focus, then tabs in, types and presses
 * Escape, which must bring back the value held when the focus arrived.
 */
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "tests/nvaledit_fixture.h"

TEST_F(NValEditTest, FocusGainSavesTheValueWrittenSinceForEscape)
{
    auto* before = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(edit);
    QWidget::setTabOrder(before, edit);
    edit->SetValue(1234);
    edit->Loaded();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);

    edit->SetValue(5678);  // while another field has the focus
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(TNValEditProbe::SavedValue(*edit), 5678);
    // Tabbing in selected the whole text, so the 9 replaces 5,678 instead of following it.
    QTest::keyClick(edit, Qt::Key_9);
    EXPECT_EQ(edit->text(), "9");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "5,678");
    EXPECT_EQ(edit->Value(), 5678);
}
