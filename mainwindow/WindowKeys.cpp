/*
 * Holds the window's keys as a table in code: a switch gives the sequences of a command, an array
 * the Alt+digit of a check box. The event filter asks the same switch for the undo and redo keys,
 * so a key changed there changes for the entry field too.
 */
#include "mainwindow/WindowKeys.h"

#include <QKeyEvent>

#include "mainwindow/ListTableWindow.h"

QList<QKeySequence> WindowKeys(WindowCommand command)
{
    switch (command) {
    case WindowCommand::Open: return {QKeySequence(Qt::CTRL | Qt::Key_O)};
    case WindowCommand::Save: return {QKeySequence(Qt::CTRL | Qt::Key_S)};
    // Shift, so that a slip of the finger never empties the list.
    case WindowCommand::Clear: return {QKeySequence(Qt::SHIFT | Qt::Key_F8)};
    case WindowCommand::ClipboardImport: return {QKeySequence(Qt::Key_F6)};
    case WindowCommand::ClipboardCopy: return {QKeySequence(Qt::Key_F7)};
    case WindowCommand::DeleteRow: return {QKeySequence(Qt::Key_Delete)};
    case WindowCommand::NameRow: return {QKeySequence(Qt::Key_F2)};
    case WindowCommand::Undo: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case WindowCommand::Redo:
        return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case WindowCommand::ListTable: return {ListTableWindow::OpenKey()};
    case WindowCommand::Print: return {QKeySequence(Qt::CTRL | Qt::Key_P)};
    case WindowCommand::SheetFile: return {QKeySequence(Qt::Key_F3)};
    case WindowCommand::SheetPaste: return {QKeySequence(Qt::SHIFT | Qt::Key_F6)};
    // Not a character the entry field reads, and no other key of the window.
    case WindowCommand::CashOnHand: return {QKeySequence(Qt::Key_F9)};
    case WindowCommand::CountCheck: return {QKeySequence(Qt::SHIFT | Qt::Key_F9)};
    }
    // Reached only by a value outside the enumeration, which gets no key.
    return {};
}

QKeySequence DenominationKey(std::size_t index)
{
    // index must be below 10: 0 gives Alt+1, 8 gives Alt+9 and 9 gives Alt+0, since the zero
    // stands last.
    constexpr Qt::Key DigitKeys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5,
                                     Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0};
    return QKeySequence(Qt::ALT | DigitKeys[index]);
}

bool FieldKeepsUndoKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it runs a shortcut; once accepted,
    // the key arrives there as an ordinary key press.
    if (event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
    // The modifiers are part of the comparison, so a plain Z passes through.
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    if (!WindowKeys(WindowCommand::Undo).contains(pressed) && !WindowKeys(WindowCommand::Redo).contains(pressed))
        return QObject::eventFilter(watched, event);
    event->accept();  // the field takes the key itself
    return true;
}
