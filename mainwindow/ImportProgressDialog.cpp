#include "mainwindow/ImportProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>

ImportProgressDialog::ImportProgressDialog(QWidget* owner, const QString& file)
    : owner_(owner),
      file_(file)
{
    clock_.start();
}

ImportProgressDialog::~ImportProgressDialog() { delete dialog_; }

bool ImportProgressDialog::operator()(std::uint64_t done, std::uint64_t size)
{
    constexpr qint64 ShowAfterMs = 500, UpdateEveryMs = 50;
    const qint64 now = clock_.elapsed();
    if (now < ShowAfterMs || now - lastUpdate_ < UpdateEveryMs) return true;
    lastUpdate_ = now;
    if (dialog_ == nullptr) {
        // A file of no known size (a pipe, a kernel's table) gets the
        // bar that only shows that work goes on.
        dialog_ = new QProgressDialog(QStringLiteral("%1 を読み込んでいます。").arg(file_), QStringLiteral("中止"), 0,
                                      size == 0 ? 0 : Steps, owner_);
        dialog_->setObjectName(QStringLiteral("ImportProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    if (size != 0) dialog_->setValue(static_cast<int>(static_cast<double>(std::min(done, size)) / size * (Steps - 1)));
    QCoreApplication::processEvents();  // paints the dialog and takes the button's click
    return !dialog_->wasCanceled();
}
