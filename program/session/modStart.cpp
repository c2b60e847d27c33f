#include "program/session/modStart.h"

#include <QApplication>
#include <QLabel>

int Main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Tenmora"));
    window.setWindowTitle(QStringLiteral("Tenmora"));
    window.resize(400, 200);
    window.show();
    return app.exec();
}
