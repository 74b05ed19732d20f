#pragma once
// The system-wide keys of a Wayland session, through the desktop portal's GlobalShortcuts
// interface: a session with the portal, the two shortcuts bound once (the desktop remembers
// them and lets the user change their keys), and their activations as requests.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "app/desktop/portalshortcutlist.h"
#include "app/desktop/triggersource.h"

namespace lumetta::app {

class PortalShortcuts : public TriggerSource {
    Q_OBJECT
public:
    explicit PortalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalShortcuts() override;

    // Asks the portal for a session and the shortcuts; the answer comes as bound or
    // unavailable.
    void start();

signals:
    // Both shortcuts are bound; the texts are the desktop's own descriptions of their keys.
    void bound(const QString& typesetClipboardKeys, const QString& toggleWindowKeys);
    // The portal has no GlobalShortcuts, or it refused; `reason` says which, for the log.
    void unavailable(const QString& reason);

private slots:
    void takeActivation(const QDBusMessage& message);
    void takeShortcutsChange(const QDBusMessage& message);

private:
    void checkGlobalShortcuts();
    void createSession();
    void listShortcuts();
    void bindShortcuts();
    // Calls a GlobalShortcuts method answered through a Request; a success goes to `then`.
    void ask(const QString& method, const QVariantList& arguments, const QVariantMap& options,
             void (PortalShortcuts::*then)(const QVariantMap& results));
    void takeSession(const QVariantMap& results);
    void takeList(const QVariantMap& results);
    void takeBinding(const QVariantMap& results);
    // Takes the key descriptions of our shortcuts in `list`; others are left as they are.
    void takeDescriptions(const PortalShortcutList& list);
    void fail(const QString& reason);
    void closeSession();

    QDBusConnection m_bus;
    QString m_session;  // the session's object path; empty without one
    bool m_bound = false;
    QString m_typesetClipboardKeys;
    QString m_toggleWindowKeys;
};

}  // namespace lumetta::app
