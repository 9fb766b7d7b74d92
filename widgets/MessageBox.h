#pragma once
// Modal message boxes: information, the warning box titled "警告", and the
// error box, which may also ask a question. Tests replace what they do
// through the hooks.
#include <QString>
#include <exception>
#include <functional>
#include <optional>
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

// The file that a piece of work reads or saves, named when the work fails.
struct FileWork {
    FileOperation Operation;
    std::string Path;
    bool OneLine = false;  // "Path: sentence reason", as on standard error
};

// The error box's text of a failure. A std::system_error of work on the file is
// told in Japanese, with a note where a save could not be undone that the
// file may hold the new lines (so that a second save does not add them
// twice); any other failure says its own text. Every text is UTF-8.
QString FailureText(const std::exception& failure, const std::optional<FileWork>& file = std::nullopt);

// Runs a handler's work; a failure is shown in the error box, and the window
// carries on. The work's busy cursor is gone before the box shows. Returns
// whether the work ended without a failure.
template <class Work>
bool ReportFailures(Work work, const std::optional<FileWork>& file = std::nullopt)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ErrorBox(FailureText(e, file));
        return false;
    }
}

// Runs Write, which writes the whole file at path, under the busy cursor; a
// failure is told on one line. Returns whether the file was written.
template <class Write>
bool WriteOrTell(const std::string& path, Write write)
{
    return ReportFailures(
        [&] {
            BusyCursor busy;
            write();
        },
        FileWork{FileOperation::Save, path, true});
}

}  // namespace rtl
