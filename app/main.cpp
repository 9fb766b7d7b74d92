#include <QApplication>

#include "mainwindow/Mabrinmain.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Mabrin Keisan"));
    FSub = new TFSub;
    FSub->show();
    const int rc = QApplication::exec();
    delete FSub;
    return rc;
}
