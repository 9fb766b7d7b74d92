/*
 * Passes three kinds of message through one function, which hands each to the installed hook or,
 * while that is empty, to a modal Qt box.
 */
#include "rtl/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace rtl {

namespace {

// Returned by reference, so that SetMessageBoxHook swaps the very object Show tests; it starts
// empty.
MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

void Show(MessageKind kind, const QString& text)
{
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    // Null when no window of the application is active: the box then has no parent.
    QWidget* parent = QApplication::activeWindow();
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case MessageKind::Information: QMessageBox::information(parent, title, text); break;
    case MessageKind::Warning: QMessageBox::warning(parent, QStringLiteral("警告"), text); break;
    case MessageKind::Error: QMessageBox::critical(parent, title, text); break;
    }
}

}  // namespace

void ShowMessage(const QString& text) { Show(MessageKind::Information, text); }
void WarningBox(const QString& text) { Show(MessageKind::Warning, text); }
void ErrorBox(const QString& text) { Show(MessageKind::Error, text); }

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace rtl
