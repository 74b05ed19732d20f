#pragma once
// One instance of the program per user, display and config.ini. The first start listens on a
// local socket only its user can reach; a later start hands its request (a file to open, an
// action) to it and ends. A socket left by a crashed instance is taken over under a lock file
// beside it, so that starts at the same moment end with exactly one instance.
// The requests arrive as a trigger source: typesetting the clipboard and hiding or showing the
// window as the system-wide keys ask for them, plus showing the window and opening a file.

#include <QString>
#include <optional>

#include "app/desktop/instancemessage.h"
#include "app/desktop/triggersource.h"

class QLocalServer;
class QLocalSocket;

namespace lumetta::app {

class SingleInstance : public TriggerSource {
    Q_OBJECT
public:
    enum class Start {
        Serving,    // this start is the instance (alone when no socket could be had: told)
        Delivered,  // the running instance has taken the request
        Failed,     // an instance runs but did not take the request (told)
    };

    // `socketPath`: where the instance listens; empty runs alone.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // Hands `message` to the running instance, or becomes the instance when none runs.
    Start serveOrDeliver(const InstanceMessage& message);
    // Hands `message` to the running instance without ever becoming one: Delivered or Failed,
    // nothing when none runs. Needs no display, so a start that only sends can be light.
    std::optional<Start> handOver(const InstanceMessage& message) const;
    // Does what `message` asks, as for a message received.
    void act(const InstanceMessage& message);

signals:
    void showWindowRequested();
    void openFileRequested(const QString& path);

private:
    enum class Delivery { Delivered, Refused, NoInstance };
    Delivery deliver(const InstanceMessage& message) const;
    // Listens on the socket, replacing one nobody listens on. False when it cannot.
    bool listen();
    void readRequest(QLocalSocket* socket);
    void refuse(QLocalSocket* socket, const QString& why);

    QString m_socketPath;
    QLocalServer* m_server = nullptr;
};

// The socket's file name for this user, display and config.ini path: a hash of the three, so
// that a test with its own config.ini is an instance of its own.
QString instanceSocketName(const QString& user, const QString& display, const QString& configPath);

// Where this process's instance listens: in $XDG_RUNTIME_DIR, else in a folder of the user's
// own under the temporary folder. Empty (and told) when no such folder can be had.
QString instanceSocketPath();

}  // namespace lumetta::app
