#pragma once
// Modal message boxes: information, the warning box titled "警告", and the
// error box, which may also ask a question. Tests replace what they do
// through the hooks.
#include <QString>
#include <functional>

namespace rtl {

enum class MessageKind { Information, Warning, Error };

void ShowMessage(const QString& text);  // information, OK button
void WarningBox(const QString& text);   // warning icon, title "警告", OK button
void ErrorBox(const QString& text);     // critical icon, OK button

// The error box with a question and two buttons, yes first and no second
// (also Esc); true for yes.
bool ErrorQuestionBox(const QString& text, const QString& yes, const QString& no);

// Replaces the boxes (tests record them instead of waiting for a person);
// returns the previous hook. An empty hook restores the real boxes.
using MessageBoxHook = std::function<void(MessageKind, const QString&)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Answers the question boxes while the message box hook replaces the boxes
// (which sees them as error boxes); without it they are answered no.
// Returns the previous hook.
using AnswerHook = std::function<bool(const QString&)>;
AnswerHook SetAnswerHook(AnswerHook hook);

}  // namespace rtl
