#include <QApplication>

#include "shell/mainwindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("lumetta"));
    application.setDesktopFileName(QStringLiteral("lumetta"));
    application.setWindowIcon(QIcon::fromTheme(QStringLiteral("lumetta")));
    lumetta::app::MainWindow window;
    window.startUp(application.arguments().mid(1));
    application.exec();
    return 0;
}
