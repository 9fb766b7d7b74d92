#pragma once
// Answers the window's file dialogs from inside their own event loops, as a
// person would.
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <memory>

// What a file dialog offered when it was shown, and whether it was.
struct DialogAnswer {
    bool Shown = false;
    QString Offered;
};

// Calls Act with the window's file dialog Name once it shows, from inside the
// dialog's own event loop; the window makes its dialogs when first needed.
// The polling ends with the call or with the window.
template <class Act>
void WhenDialogShows(QWidget* window, const QString& name, Act act)
{
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [=] {
        auto* dialog = window->findChild<QFileDialog*>(name);
        if (dialog == nullptr || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(10);
}

// Answers the next showing of a file dialog: chooses File, or cancels when
// File is empty.
inline std::shared_ptr<DialogAnswer> AnswerNextShowing(QWidget* window, const QString& name, const QString& file)
{
    auto answer = std::make_shared<DialogAnswer>();
    WhenDialogShows(window, name, [=](QFileDialog* dialog) {
        answer->Shown = true;
        answer->Offered = dialog->selectedFiles().value(0);
        if (file.isEmpty()) {
            dialog->reject();
        } else {
            // A person types with the focus in the name field, which drops
            // the file the dialog had selected from the last time; typed
            // from outside, the name must drop it itself, or the dialog
            // would still take that file however slowly it gets the focus.
            if (auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView")))
                files->clearSelection();
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);  // typed
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        }
    });
    return answer;
}
