#pragma once
// One call of the desktop portal that answers later, through a Request object and its Response
// signal: the call gets its own handle token, and the Response is listened for on the
// predictable request path before the call goes out, so that a quick answer is not lost.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace lumetta::app {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The portal's answer codes in Response.
enum class PortalResponse : uint { Success = 0, Cancelled = 1, Failed = 2 };

// A token for a request or session path: unique within this process, made only of the
// characters an object path element may hold.
QString newPortalToken();

class PortalRequest : public QObject {
    Q_OBJECT
public:
    PortalRequest(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalRequest() override;

    // Calls `method` of `interface` on the portal with `arguments` followed by `options`
    // (which gets the handle_token). The answer comes once, as answered or failed.
    void call(const QString& interface, const QString& method, const QVariantList& arguments,
              QVariantMap options);

signals:
    void answered(uint response, const QVariantMap& results);
    // The call itself failed (no such method, no portal, a malformed answer).
    void failed(const QString& reason);

private slots:
    void takeResponse(const QDBusMessage& message);

private:
    // Whether the bus took the subscription.
    bool listenOn(const QString& path);
    void stopListening();

    QDBusConnection m_bus;
    QString m_path;  // empty while not listening
};

}  // namespace lumetta::app
