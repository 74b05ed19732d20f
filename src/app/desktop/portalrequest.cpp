/*
 * Runs one portal call whose answer comes later as a Response signal on a Request object. call
 * picks a token, subscribes to the request path made from that token and the bus's unique name,
 * and then sends the method. takeResponse turns the first Response into answered or failed. m_path
 * is the one piece of shared state: it is non-empty exactly while a subscription is held, and it
 * is emptied before any answer is emitted, so each call ends in a single signal.
 */
#include "app/desktop/portalrequest.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <atomic>

namespace lumetta::app {

namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal makes request paths from the caller's unique name: ":1.42" becomes "1_42".
QString requestPath(const QDBusConnection& bus, const QString& token) {
    // With unique name ":1.42" and token "lumetta3", this yields
    // "/org/freedesktop/portal/desktop/request/1_42/lumetta3".
    QString sender = bus.baseService();
    if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token);
}

}  // namespace

QString newPortalToken() {
    // The counter is atomic so that tokens made on different threads still differ; the first call
    // gives "lumetta1".
    static std::atomic<int> counter = 0;
    return QStringLiteral("lumetta%1").arg(++counter);
}

PortalRequest::PortalRequest(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {}

PortalRequest::~PortalRequest() {
    stopListening();
}

void PortalRequest::call(const QString& interface, const QString& method,
                         const QVariantList& arguments, QVariantMap options) {
    const QString token = newPortalToken();
    options.insert(QStringLiteral("handle_token"), token);
    // When the subscription fails, nothing is sent, so failed is the only outcome of the call.
    if (!listenOn(requestPath(m_bus, token))) {
        emit failed(QStringLiteral("cannot listen for the answer to %1").arg(method));
        return;
    }

    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    message.setArguments(QVariantList(arguments) << options);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    stopListening();
                    emit failed(QStringLiteral("%1: %2").arg(method, reply.error().message()));
                    return;
                }
                // An older portal makes its own handle; its answer then comes on that path.
                const QString handle = reply.value().path();
                // An empty m_path means the Response has already come, so nothing is subscribed
                // again; otherwise listening moves to the handle the portal named.
                if (!m_path.isEmpty() && handle != m_path && !listenOn(handle))
                    emit failed(QStringLiteral("cannot listen for the answer to %1").arg(method));
            });
}

bool PortalRequest::listenOn(const QString& path) {
    // Any earlier subscription is dropped first, so at most one path is listened on; m_path is set
    // only once the bus accepts the new one.
    stopListening();
    if (!m_bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                       SLOT(takeResponse(QDBusMessage))))
        return false;
    m_path = path;
    return true;
}

void PortalRequest::stopListening() {
    if (m_path.isEmpty()) return;
    m_bus.disconnect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(takeResponse(QDBusMessage)));
    m_path.clear();
}

void PortalRequest::takeResponse(const QDBusMessage& message) {
    if (m_path.isEmpty()) return;  // already answered
    // Unsubscribing before emitting leaves m_path empty, so a late reply to the call itself does
    // not subscribe again.
    stopListening();
    const QVariantList arguments = message.arguments();
    // The signature check ensures both arguments exist before at(0) and at(1) are read.
    if (message.signature() != QLatin1String("ua{sv}")) {
        emit failed(QStringLiteral("a Response of the form (%1)").arg(message.signature()));
        return;
    }
    emit answered(arguments.at(0).toUInt(), qdbus_cast<QVariantMap>(arguments.at(1)));
}

}  // namespace lumetta::app
