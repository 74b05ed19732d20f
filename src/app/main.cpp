#include <QApplication>
#include <string_view>

#include "app/desktop/applicationid.h"
#include "app/desktop/sessiontype.h"
#include "app/desktop/singleinstance.h"
#include "app/shell/appicon.h"
#include "app/shell/commandline.h"
#include "app/shell/mainwindow.h"

namespace {

// Whether the start only asks for --help or --version, which need no display: they are
// answered before the QApplication opens one. Other starts are parsed after it, which takes
// Qt's own options (-platform and the like) out of the arguments first.
bool asksForTextOnly(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help" || argument == "--version") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace lumetta::app;
    const QString activationToken = activationTokenOfThisStart();
    if (asksForTextOnly(argc, argv)) {
        const QCoreApplication textOnly(argc, argv);
        return parseCommandLine(textOnly.arguments(), activationToken).exitStatus.value_or(0);
    }
    choosePlatformForSession();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("lumetta"));
    application.setDesktopFileName(kApplicationId);
    application.setWindowIcon(appIcon());
    const CommandLine command = parseCommandLine(application.arguments(), activationToken);
    if (command.exitStatus) return *command.exitStatus;

    SingleInstance instance(instanceSocketPath());
    const SingleInstance::Start start = instance.serveOrDeliver(command.request);
    if (start != SingleInstance::Start::Serving)
        return start == SingleInstance::Start::Delivered ? 0 : 1;
    MainWindow window;
    window.takeRequestsFrom(&instance);
    window.startUp(command.fileArguments);
    // The first start does what it was asked too; a file or the window it has shown already.
    if (command.request.action == InstanceAction::TypesetClipboard) instance.act(command.request);
    application.exec();
    return 0;
}
