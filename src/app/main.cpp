#include "app/mainwindow.h"
#include "app/program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ApplyVisualStyle();
    QApplication::setApplicationName(QStringLiteral("Sorelane"));

    Program program;
    MainWindow *window = program.mainWindow();
    QObject::connect(window, &MainWindow::closed, &app, &QCoreApplication::quit);
    QApplication::setQuitOnLastWindowClosed(false);
    window->show();
    return app.exec();
}
