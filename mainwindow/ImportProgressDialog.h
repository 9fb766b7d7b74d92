#pragma once
// Shows how far a long file import has come, with a button that stops it,
// once the import has taken more than half a second. Called as the import's
// progress; false once the button was pressed.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>

class QProgressDialog;
class QWidget;

class ImportProgressDialog {
public:
    ImportProgressDialog(QWidget* owner, const QString& file);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog&) = delete;
    ImportProgressDialog& operator=(const ImportProgressDialog&) = delete;

    bool operator()(std::uint64_t done, std::uint64_t size);

private:
    static constexpr int Steps = 1000;
    QWidget* owner_;
    QString file_;
    QElapsedTimer clock_;
    qint64 lastUpdate_ = 0;
    QPointer<QProgressDialog> dialog_;
};
