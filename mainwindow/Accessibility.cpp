// The window without a mouse and for a screen reader: a key for every button
// and check box, and names that say what each control is and what each
// figure means.
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QShortcut>
#include <vector>

#include "controls/ListBox.h"
#include "mainwindow/Mabrinmain.h"
#include "mainwindow/WindowKeys.h"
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
    [[maybe_unused]] static const bool WindowRoleInstalled = (QAccessible::installFactory(WindowAccessible), true);

    std::vector<KeyedAction> buttons = {
        {ui->Button1, WindowKeys(WindowCommand::Open).first(), QStringLiteral("ファイルから読み込む")},
        {ui->Button2, WindowKeys(WindowCommand::Save).first(), QStringLiteral("一覧をファイルに保存する")},
        {ui->Button4, WindowKeys(WindowCommand::ClipboardImport).first(), QStringLiteral("クリップボードから取り込む")},
        {ui->Button5, WindowKeys(WindowCommand::ClipboardCopy).first(),
         QStringLiteral("枚数をクリップボードにコピーする")},
        {ui->Button3, WindowKeys(WindowCommand::Clear).first(), QStringLiteral("一覧をすべて消す")},
    };
    for (std::size_t k = 0; k < DenomBoxes.size(); ++k)
        buttons.push_back(
            {DenomBoxes[k], DenominationKey(k), DenominationName(*DenomBoxes[k]) + QStringLiteral("を使う")});
    for (const KeyedAction& button : buttons) {
        const QString toolTip =
            QStringLiteral("%1 (%2)").arg(button.Action, button.Keys.toString(QKeySequence::PortableText));
        button.Button->setToolTip(toolTip);
        button.Button->setAccessibleName(button.Action);
        button.Button->setAccessibleDescription(toolTip);
        // The key clicks as the mouse does, through the same handler, but
        // unlike a click it leaves the focus where the user was typing; a
        // box or dialog the click opens hands it back to there.
        auto* shortcut = new QShortcut(button.Keys, this);
        connect(shortcut, &QShortcut::activated, button.Button, &QAbstractButton::click);
    }

    // The menu entries of the list's menu that have keys of their own.
    for (const auto& [action, command] :
         {std::pair{printAction_, WindowCommand::Print}, std::pair{sheetFileAction_, WindowCommand::SheetFile},
          std::pair{sheetPasteAction_, WindowCommand::SheetPaste}, std::pair{onHandAction_, WindowCommand::CashOnHand},
          std::pair{countAction_, WindowCommand::CountCheck}}) {
        action->setShortcuts(WindowKeys(command));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    // The keys of the list's own work; the entry field keeps undo and redo.
    const auto onKeys = [this](WindowCommand command, auto run) {
        for (const QKeySequence& key : WindowKeys(command))
            connect(new QShortcut(key, this), &QShortcut::activated, this, run);
    };
    onKeys(WindowCommand::Undo, &TFSub::UndoListChange);
    onKeys(WindowCommand::Redo, &TFSub::RedoListChange);
    onKeys(WindowCommand::NameRow, [this] { NameRow(ui->ListBox1->selectedItems().value(0)); });
    onKeys(WindowCommand::ListTable, &TFSub::ShowListTable);
    ui->NValEdit1->installEventFilter(new FieldKeepsUndoKeys(ui->NValEdit1));
    // In the list, Delete removes the selected row as Enter does, and the
    // keys of an amount go to the entry field.
    for (const QKeySequence& key : WindowKeys(WindowCommand::DeleteRow))
        connect(new QShortcut(key, ui->ListBox1, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                &TFSub::ListBox1DblClick);
    ui->ListBox1->ForwardTyping(ui->NValEdit1, "0123456789-.\b");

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
