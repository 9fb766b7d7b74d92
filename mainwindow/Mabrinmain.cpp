#include "mainwindow/Mabrinmain.h"

#include "ui_Mabrinmain.h"

TFSub* FSub = nullptr;

TFSub::TFSub(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFSub>())
{
    ui->setupUi(this);
}

TFSub::~TFSub() = default;

void TFSub::Calc() {}
void TFSub::MemoTenkai() {}
