#pragma once
// What a later start of the program asks of the instance already running: one line of JSON
// with a fixed set of keys, sent over the instance's local socket. The receiver trusts nothing
// in it: a line that is not exactly such a message is refused and nothing is done.
//   {"version":1,"action":"open","file":"/home/me/a.txt","activationToken":"..."}

#include <QByteArray>
#include <QString>
#include <optional>

namespace lumetta::app {

enum class InstanceAction {
    Show,              // bring the window forward
    Open,              // open `filePath` as "打开" does, then bring the window forward
    TypesetClipboard,  // what ALT+Q does
    ToggleWindow,      // what SHIFT+F12 does
};

struct InstanceMessage {
    InstanceAction action = InstanceAction::Show;
    QString filePath;         // absolute; only with Open
    QString activationToken;  // the desktop's permission for the start to take the focus
    bool operator==(const InstanceMessage&) const = default;
};

// A message and its line end may take this many bytes at most.
inline constexpr qsizetype kMaxInstanceMessageBytes = 64 * 1024;

// The action's name on the command line and in messages ("typeset-clipboard"...).
QString instanceActionName(InstanceAction action);
std::optional<InstanceAction> instanceActionFromName(const QString& name);

// One line ending in '\n'.
QByteArray serialiseInstanceMessage(const InstanceMessage& message);

struct ParsedInstanceMessage {
    std::optional<InstanceMessage> message;
    QString error;  // why there is none
};
// `line` with or without its '\n'.
ParsedInstanceMessage parseInstanceMessage(const QByteArray& line);

}  // namespace lumetta::app
