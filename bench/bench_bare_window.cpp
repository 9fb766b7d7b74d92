// The floor of the start-up benchmark: a bare Qt window of the main window's
// size, shown as the program shows its own.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(275, 272);
    window.show();
    return QApplication::exec();
}
