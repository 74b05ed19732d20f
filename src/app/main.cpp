#include <QApplication>

#include "shell/appicon.h"
#include "shell/mainwindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("lumetta"));
    application.setDesktopFileName(QStringLiteral("lumetta"));
    application.setWindowIcon(lumetta::app::appIcon());
    lumetta::app::MainWindow window;
    window.startUp(application.arguments().mid(1));
    application.exec();
    return 0;
}
