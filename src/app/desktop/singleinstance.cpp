#include "app/desktop/singleinstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include "core/config/configlocation.h"

namespace lumetta::app {

namespace {

// A running instance answers at once, but its first start on a fresh machine builds the font
// cache before it reads anything.
constexpr int kConnectTimeoutMs = 5000;
constexpr int kAnswerTimeoutMs = 30000;
constexpr int kLockTimeoutMs = 30000;
const QByteArray kTaken = QByteArrayLiteral("ok\n");

// A folder only this user can enter, made when missing; empty (and told) when another user
// owns it or others may enter it.
QString privateFolder(const QString& path) {
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid() ||
        (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther))) {
        qWarning(
            "lumetta: %s is not a private folder of this user; running as a separate "
            "instance",
            qUtf8Printable(path));
        return {};
    }
    return path;
}

}  // namespace

QString instanceSocketName(const QString& user, const QString& display, const QString& configPath) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {user, display, configPath}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QStringLiteral("lumetta-%1.socket")
        .arg(QString::fromLatin1(hash.result().toHex().left(24)));
}

QString instanceSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder =
        runtime.isEmpty()
            ? privateFolder(QDir::tempPath() + QStringLiteral("/lumetta-%1").arg(::getuid()))
            : runtime;
    if (folder.isEmpty()) return {};
    const QString display =
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            ? QStringLiteral("x11:") + qEnvironmentVariable("DISPLAY")
            : QStringLiteral("wayland:") + qEnvironmentVariable("WAYLAND_DISPLAY");
    const QString configPath =
        QFileInfo(QString::fromStdString(config::configFilePath().string())).absoluteFilePath();
    return folder + QLatin1Char('/') +
           instanceSocketName(QString::number(::getuid()), display, configPath);
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : TriggerSource(parent), m_socketPath(std::move(socketPath)) {}

SingleInstance::Start SingleInstance::serveOrDeliver(const InstanceMessage& message) {
    if (m_socketPath.isEmpty()) return Start::Serving;
    if (const std::optional<Start> start = handOver(message)) return *start;
    // Starts at the same moment all get here: the one with the lock listens, the others find
    // it listening once they have the lock in turn. A lock left by a crashed start is stale
    // once its process is gone.
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kLockTimeoutMs)) {
        qWarning("lumetta: cannot lock %s (error %d); running as a separate instance",
                 qUtf8Printable(lock.fileName()), int(lock.error()));
        return Start::Serving;
    }
    if (const std::optional<Start> start = handOver(message)) return *start;
    if (!listen()) qWarning("lumetta: running as a separate instance");
    return Start::Serving;
}

std::optional<SingleInstance::Start> SingleInstance::handOver(
    const InstanceMessage& message) const {
    if (m_socketPath.isEmpty()) return std::nullopt;
    switch (deliver(message)) {
        case Delivery::Delivered:
            return Start::Delivered;
        case Delivery::Refused:
            return Start::Failed;
        case Delivery::NoInstance:
            break;
    }
    return std::nullopt;
}

SingleInstance::Delivery SingleInstance::deliver(const InstanceMessage& message) const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    // Nobody listens: no socket, or one a crashed instance left.
    if (!socket.waitForConnected(kConnectTimeoutMs)) return Delivery::NoInstance;
    socket.write(serialiseInstanceMessage(message));
    while (socket.bytesAvailable() < kTaken.size() && socket.waitForReadyRead(kAnswerTimeoutMs)) {
    }
    if (socket.read(kTaken.size()) == kTaken) return Delivery::Delivered;
    qWarning("lumetta: the running instance (%s) did not take the request: %s",
             qUtf8Printable(m_socketPath), qUtf8Printable(socket.errorString()));
    return Delivery::Refused;
}

bool SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qWarning("lumetta: cannot listen on %s: %s", qUtf8Printable(m_socketPath),
                 qUtf8Printable(m_server->errorString()));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // The socket stops reading once the buffer is full: a huge message costs nothing.
            socket->setReadBufferSize(kMaxInstanceMessageBytes + 1);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { readRequest(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                if (socket->bytesAvailable() > 0) refuse(socket, QStringLiteral("no line end"));
                socket->deleteLater();
            });
        }
    });
    return true;
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxInstanceMessageBytes)
            refuse(socket, QStringLiteral("too long"));
        return;
    }
    const QByteArray line = socket->readLine();
    if (socket->bytesAvailable() > 0) {
        refuse(socket, QStringLiteral("more than one line"));
        return;
    }
    const ParsedInstanceMessage parsed = parseInstanceMessage(line);
    if (!parsed.message) {
        refuse(socket, parsed.error);
        return;
    }
    socket->write(kTaken);
    socket->disconnectFromServer();
    // Acting may ask a question in an event loop of its own, which would delete the socket
    // under the signal it is still emitting: act once that is over.
    QMetaObject::invokeMethod(
        this, [this, message = *parsed.message] { act(message); }, Qt::QueuedConnection);
}

void SingleInstance::refuse(QLocalSocket* socket, const QString& why) {
    qWarning("lumetta: ignored a malformed request from another start (%s)", qUtf8Printable(why));
    socket->readAll();
    socket->abort();
}

void SingleInstance::act(const InstanceMessage& message) {
    // Qt's Wayland plugin activates the window with the token it finds here: the desktop gave
    // it to the start that sent the request, which the user has just asked for.
    if (!message.activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", message.activationToken.toUtf8());
    switch (message.action) {
        case InstanceAction::Show:
            emit showWindowRequested();
            return;
        case InstanceAction::Open:
            emit openFileRequested(message.filePath);
            return;
        case InstanceAction::TypesetClipboard:
            emit typesetClipboardRequested();
            return;
        case InstanceAction::ToggleWindow:
            emit toggleWindowRequested();
            return;
    }
}

}  // namespace lumetta::app
