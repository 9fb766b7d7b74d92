#pragma once
// Every key of the main window in one table: which command each runs. The
// entry field reads every printable key and most Ctrl+letters as characters
// of its own, so the commands are on function keys, Alt+digits and the few
// Ctrl keys it leaves to the window.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <cstddef>

class QEvent;

enum class WindowCommand {
    Open,             // 読込 (Button1)
    Save,             // 保存 (Button2)
    Clear,            // ｸﾘｱ (Button3)
    ClipboardImport,  // Clip→ (Button4)
    ClipboardCopy,    // →Clip (Button5)
    DeleteRow,        // the selected row, in the list
    NameRow,          // the selected row
    Undo,             // the last change of the list
    Redo,
    ListTable,   // the 一覧表 beside the window
    Print,       // the 金種表 in the print preview
    SheetFile,   // 表から読込
    SheetPaste,  // 表を貼り付け
    CashOnHand,  // 手元の現金
    CountCheck,  // 現金を照合
};

// The keys of the command; menus show the first.
QList<QKeySequence> WindowKeys(WindowCommand command);

// The key of the check box of the denomination at index (10000 down to 1):
// Alt+1 to Alt+9 and Alt+0, in the order of the boxes.
QKeySequence DenominationKey(std::size_t index);

// Leaves the entry field its own undo and redo keys, which would otherwise
// undo the list; installed on the field.
class FieldKeepsUndoKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
