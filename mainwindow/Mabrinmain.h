#pragma once
// The one window of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TFSub;
}

class TFSub : public QWidget {      // the one window, built from Mabrinmain.ui
    Q_OBJECT
public:
    explicit TFSub(QWidget* parent = nullptr);
    ~TFSub() override;
public slots:
    void Calc();
    void MemoTenkai();

private:
    std::unique_ptr<Ui::TFSub> ui;
};
extern TFSub* FSub;
