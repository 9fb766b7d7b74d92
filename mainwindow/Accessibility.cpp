// The window without a mouse and for a screen reader: a key for every button
// and check box, and names that say what each control is and what each
// figure means.
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QShortcut>
#include <vector>

#include "controls/ListBox.h"
#include "mainwindow/ListTableWindow.h"
#include "mainwindow/Mabrinmain.h"
#include "ui_Mabrinmain.h"

namespace {

// A button or check box, the key that clicks it wherever the focus is, and
// what it does in the words of its tooltip and of a screen reader.
struct KeyedAction {
    QAbstractButton* Button;
    QKeySequence Keys;
    QString Action;
};

// "10000円" for the box captioned "10000".
QString DenominationName(const QCheckBox& box) { return box.text().trimmed() + QStringLiteral("円"); }

// The window reads as a window (a frame to AT-SPI) under its title; a plain
// top-level widget would read as a filler pane.
QAccessibleInterface* WindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TFSub::staticMetaObject.className()) || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void TFSub::SetUpKeysAndNames()
{
    [[maybe_unused]] static const bool windowRoleInstalled = (QAccessible::installFactory(WindowAccessible), true);

    // Clip→, →Clip and ｸﾘｱ are on function keys: the entry field reads every
    // Ctrl+letter and every printable key as a character of its own. Clearing
    // takes Shift, so that a slip of the finger never empties the list.
    std::vector<KeyedAction> actions = {
        {ui->Button1, QKeySequence(Qt::CTRL | Qt::Key_O), QStringLiteral("ファイルから読み込む")},
        {ui->Button2, QKeySequence(Qt::CTRL | Qt::Key_S), QStringLiteral("一覧をファイルに保存する")},
        {ui->Button4, QKeySequence(Qt::Key_F6), QStringLiteral("クリップボードから取り込む")},
        {ui->Button5, QKeySequence(Qt::Key_F7), QStringLiteral("枚数をクリップボードにコピーする")},
        {ui->Button3, QKeySequence(Qt::SHIFT | Qt::Key_F8), QStringLiteral("一覧をすべて消す")},
    };
    // Alt+1 to Alt+9 and Alt+0 in the order of the boxes, 10000 down to 1.
    constexpr Qt::Key DigitKeys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                     Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    for (std::size_t k = 0; k < DenomBoxes.size(); ++k)
        actions.push_back({DenomBoxes[k], QKeySequence(Qt::ALT | DigitKeys[k]),
                           DenominationName(*DenomBoxes[k]) + QStringLiteral("を使う")});

    for (const KeyedAction& action : actions) {
        const QString toolTip =
            QStringLiteral("%1 (%2)").arg(action.Action, action.Keys.toString(QKeySequence::PortableText));
        action.Button->setToolTip(toolTip);
        action.Button->setAccessibleName(action.Action);
        action.Button->setAccessibleDescription(toolTip);
        // The key clicks as the mouse does, through the same handler, but
        // unlike a click it leaves the focus where the user was typing; a
        // box or dialog the click opens hands it back to there.
        auto* shortcut = new QShortcut(action.Keys, this);
        connect(shortcut, &QShortcut::activated, action.Button, &QAbstractButton::click);
    }

    // The list: Delete removes the selected row as Enter does, the keys of
    // an amount go to the entry field, and the table opens beside.
    connect(new QShortcut(QKeySequence(Qt::Key_Delete), ui->ListBox1, nullptr, nullptr, Qt::WidgetShortcut),
            &QShortcut::activated, this, &TFSub::ListBox1DblClick);
    ui->ListBox1->ForwardTyping(ui->NValEdit1, "0123456789-.\b");
    connect(new QShortcut(ListTableWindow::OpenKey(), this), &QShortcut::activated, this, &TFSub::ShowListTable);

    ui->NValEdit1->setAccessibleName(ui->Panel1->text());
    ui->NValEdit1->setAccessibleDescription(QStringLiteral("金額を入れて Enter で一覧に加える"));
    ui->ListBox1->setAccessibleDescription(
        QStringLiteral("Enter、Delete またはダブルクリックで選んだ行を消す。数字はそのまま入力欄へ。F4 で一覧表"));
    for (std::size_t k = 0; k < CountPanels.size(); ++k)
        CountPanels[k]->setAccessibleDescription(DenominationName(*DenomBoxes[k]) + QStringLiteral("の枚数"));
    ui->Kei->setAccessibleDescription(QStringLiteral("一覧の金額の合計"));
    ui->Amari->setAccessibleDescription(QStringLiteral("使う金種では払えない残り"));
    ui->Panel3->setAccessibleName(QStringLiteral("操作ボタン"));
    // The captions label their figures for a screen reader.
    ui->Panel1->setBuddy(ui->NValEdit1);
    ui->Panel2->setBuddy(ui->Kei);
    ui->Panel5->setBuddy(ui->Amari);
    UpdateAccessibleNames();
}

void TFSub::UpdateAccessibleNames()
{
    for (std::size_t k = 0; k < CountPanels.size(); ++k)
        CountPanels[k]->setAccessibleName(
            QStringLiteral("%1 %2枚").arg(DenominationName(*DenomBoxes[k]), CountPanels[k]->text()));
    ui->Kei->setAccessibleName(QStringLiteral("%1 %2円").arg(ui->Panel2->text(), ui->Kei->text()));
    ui->Amari->setAccessibleName(QStringLiteral("%1 %2円").arg(ui->Panel5->text(), ui->Amari->text()));
    ui->ListBox1->setAccessibleName(QStringLiteral("金額の一覧 %1件").arg(ui->ListBox1->count()));
}
