#pragma once
// Modal message boxes: information, the warning box titled "警告", and the
// error box. Tests replace what they do through the hook.
#include <QString>
#include <functional>

namespace rtl {

enum class MessageKind { Information, Warning, Error };

void ShowMessage(const QString& text);  // information, OK button
void WarningBox(const QString& text);   // warning icon, title "警告", OK button
void ErrorBox(const QString& text);     // critical icon, OK button

// Replaces the boxes (tests record them instead of waiting for a person);
// returns the previous hook. An empty hook restores the real boxes.
using MessageBoxHook = std::function<void(MessageKind, const QString&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace rtl
