#include <QApplication>
#include <optional>
#include <string_view>

#include "app/desktop/applicationid.h"
#include "app/desktop/sessiontype.h"
#include "app/desktop/singleinstance.h"
#include "app/shell/appicon.h"
#include "app/shell/commandline.h"
#include "app/shell/mainwindow.h"
#include "app/shell/qtchinese.h"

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

// Whether the arguments are only the program's own --action and file names. Any other option
// may be one of Qt's (-platform, --style and the like), which only a QApplication takes out.
bool hasOnlyOwnArguments(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--action")
            ++i;  // its NAME, whatever it looks like
        else if (argument.starts_with('-') && !argument.starts_with("--action="))
            return false;
    }
    return true;
}

// A later start hands its request to the running instance and ends: that needs the local
// socket, not a display, a platform plugin or fonts, which would cost the user tens of
// milliseconds on every --action. The exit status, or nothing when the start must go on and
// become the instance (none runs) or needs a QApplication to read its arguments.
std::optional<int> handOverWithoutDisplay(int argc, char* argv[], const QString& activationToken,
                                          const QString& socketPath) {
    using namespace lumetta::app;
    if (!hasOnlyOwnArguments(argc, argv)) return std::nullopt;
    const QCoreApplication sender(argc, argv);
    const CommandLine command = parseCommandLine(sender.arguments(), activationToken);
    if (command.exitStatus) return command.exitStatus;
    const std::optional<SingleInstance::Start> handed =
        SingleInstance(socketPath).handOver(command.request);
    if (!handed) return std::nullopt;
    return *handed == SingleInstance::Start::Delivered ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace lumetta::app;
    const QString activationToken = activationTokenOfThisStart();
    if (asksForTextOnly(argc, argv)) {
        const QCoreApplication textOnly(argc, argv);
        return parseCommandLine(textOnly.arguments(), activationToken).exitStatus.value_or(0);
    }
    const QString socketPath = instanceSocketPath();
    if (const std::optional<int> status =
            handOverWithoutDisplay(argc, argv, activationToken, socketPath))
        return *status;

    choosePlatformForSession();
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("lumetta"));
    application.setDesktopFileName(kApplicationId);
    application.setWindowIcon(appIcon());
    installQtChinese(application);
    const CommandLine command = parseCommandLine(application.arguments(), activationToken);
    if (command.exitStatus) return *command.exitStatus;

    SingleInstance instance(socketPath);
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
