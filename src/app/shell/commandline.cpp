/*
 * Reads the program's arguments into a CommandLine with QCommandLineParser. --help and --version
 * print to standard output and give status 0. A parse failure or a bad --action prints to standard
 * error and gives 2. Otherwise the request carries this start's activation token and either the
 * named action or Open with an absolute path.
 */
#include "app/shell/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <cstdio>

#include "core/version.h"

namespace lumetta::app {

namespace {

// The returned value has an empty request and file list: the caller only exits with status 2.
CommandLine usageError(const QString& text) {
    std::fprintf(stderr, "lumetta: %s\nTry 'lumetta --help'.\n", qUtf8Printable(text));
    return {2, {}, {}};
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& activationToken) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Lays out Chinese prose. One instance runs per user, display and "
                       "config.ini: a later start hands FILE or the action to it."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption action(
        QStringLiteral("action"),
        QStringLiteral("Asks the running instance (started when there is none) to do NAME:\n"
                       "typeset-clipboard  typeset the clipboard, as ALT+Q does\n"
                       "toggle-window      hide or show the window, as SHIFT+F12 does\n"
                       "show               bring the window forward"),
        QStringLiteral("NAME"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Shows the version."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(action);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The text file to open (a name with spaces may "
                                                "stand unquoted)."),
                                 QStringLiteral("[FILE]"));
    // parse() rather than process(), so an unknown option becomes status 2 here instead of the
    // parser ending the program itself.
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        return {0, {}, {}};
    }
    if (parser.isSet(version)) {
        // The precision limits the output to kVersion.size() characters, so its data need not end
        // in a zero.
        std::printf("lumetta %.*s\n", static_cast<int>(lumetta::kVersion.size()),
                    lumetta::kVersion.data());
        return {0, {}, {}};
    }

    CommandLine command;
    command.request.activationToken = activationToken;
    command.fileArguments = parser.positionalArguments();
    if (parser.isSet(action)) {
        const QString name = parser.value(action);
        const std::optional<InstanceAction> asked = instanceActionFromName(name);
        // A name that maps to Open is refused like an unknown one: opening is asked only through
        // FILE.
        if (!asked || *asked == InstanceAction::Open)
            return usageError(QStringLiteral("unknown action \"%1\"").arg(name));
        if (!command.fileArguments.isEmpty())
            return usageError(QStringLiteral("--action takes no FILE"));
        command.request.action = *asked;
    } else if (!command.fileArguments.isEmpty()) {
        command.request.action = InstanceAction::Open;
        // The words are joined with single spaces and trailing spaces are cut, so `lumetta My
        // Notes.txt` opens "My Notes.txt" relative to the current directory.
        const QString name =
            command.fileArguments.join(QLatin1Char(' ')).remove(QRegularExpression(" +$"));
        command.request.filePath = QDir::current().absoluteFilePath(name);
    }
    return command;
}

QString activationTokenOfThisStart() {
    const QString wayland = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    // XDG_ACTIVATION_TOKEN wins; DESKTOP_STARTUP_ID is read only when it is unset or empty.
    return wayland.isEmpty() ? qEnvironmentVariable("DESKTOP_STARTUP_ID") : wayland;
}

}  // namespace lumetta::app
