/*
 * Shows modal boxes through Qt or, while a hook is set, passes kind and text to the hook and opens
 * nothing. Both hooks live in function-local statics, which the setters exchange and the boxes
 * read at each call. FailureText only builds the wording; ReportFailures hands it to ErrorBox.
 */
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/TextFileAppend.h"

namespace rtl {

namespace {

MessageBoxHook& Hook()
{
    static MessageBoxHook hook;
    return hook;
}

AnswerHook& Answer()
{
    static AnswerHook hook;
    return hook;
}

void Show(MessageKind kind, const QString& text)
{
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    // Null when no window of the program is active; the box then opens without a parent.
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

bool ErrorQuestionBox(const QString& text, const QString& yes, const QString& no)
{
    if (Hook()) {
        Hook()(MessageKind::Error, text);
        return Answer() && Answer()(text);
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
    // Enter and Esc both land on no, so yes takes a deliberate choice.
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    // With custom buttons the result of exec() is opaque, so the clicked button is compared by
    // pointer, while the box that owns it still lives.
    return box.clickedButton() == yesButton;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return std::exchange(Hook(), std::move(hook)); }

QString FailureText(const std::exception& failure, const std::optional<FileWork>& file)
{
    // Looks at the thrown object's own type, so a system_error caught as std::exception still gets
    // the file wording.
    const auto* systemError = dynamic_cast<const std::system_error*>(&failure);
    if (!file || systemError == nullptr) return QString::fromUtf8(failure.what());
    // The one-line form returns here, before the note on a save not undone is considered.
    if (file->OneLine) return QString::fromStdString(FileFailureLine(file->Operation, file->Path, *systemError));
    QString text = QString::fromStdString(FileFailureText(file->Operation, file->Path, *systemError));
    if (dynamic_cast<const SaveNotUndone*>(&failure) != nullptr)
        text += QStringLiteral("\n保存は失敗しましたが、ファイルには今回の行が書き込まれている可能性があります。");
    return text;
}

AnswerHook SetAnswerHook(AnswerHook hook) { return std::exchange(Answer(), std::move(hook)); }

}  // namespace rtl
