// The floor of a command-line run: a Qt program that makes its application
// object and exits.
#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
