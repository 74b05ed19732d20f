#pragma once
// The desktop program's command line: `lumetta [FILE]` and `lumetta --action NAME`, read into
// the request a start hands to the running instance (or does itself when it is the first).

#include <QStringList>
#include <optional>

#include "app/desktop/instancemessage.h"

namespace lumetta::app {

struct CommandLine {
    // Set when the program ends at once with this status: --help shown (0), a usage error
    // told on standard error (2).
    std::optional<int> exitStatus;
    // The words naming the file, as MainWindow::startUp takes them (a name with spaces works
    // unquoted, as it always has).
    QStringList fileArguments;
    // What a running instance is asked: the file (absolute), an action, or showing the window.
    InstanceMessage request;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first;
// `activationToken` the start's permission from the desktop to take the focus.
CommandLine parseCommandLine(const QStringList& arguments, const QString& activationToken);

// The start's activation token from the environment. Qt's X11 plugin removes it at start:
// read it before the application object is made.
QString activationTokenOfThisStart();

}  // namespace lumetta::app
