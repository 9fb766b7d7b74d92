#pragma once
// Modal message boxes: information, the warning box titled "警告", and the
// error box, which may also ask a question. Tests replace what they do
// through the hooks.
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <system_error>

#include "rtl/FileFailure.h"
#include "widgets/BusyCursor.h"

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

// Runs a handler's work; a failure is shown in the error box, and the window
// carries on. The work's busy cursor is gone before the box shows.
template <class Work>
void ReportFailures(Work work)
{
    try {
        work();
    } catch (const std::exception& e) {
        ErrorBox(QString::fromLocal8Bit(e.what()));
    }
}

// Runs Write, which writes the whole file at Path, under the busy cursor. A
// failure is told in the error box as "Path: sentence reason", the same line
// as on standard error. Returns whether the file was written.
template <class Write>
bool WriteOrTell(const std::string& Path, Write write)
{
    try {
        BusyCursor busy;
        write();
        return true;
    } catch (const std::system_error& e) {
        ErrorBox(QString::fromStdString(FileFailureLine(FileOperation::Save, Path, e)));
        return false;
    }
}

}  // namespace rtl
