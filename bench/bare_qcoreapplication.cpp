// The floor of a command-line run: a Qt program that makes its application
// object, reads the file it is given whole and exits.
#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile file(QCoreApplication::arguments().value(1));
    return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty() ? 0 : 1;
}
