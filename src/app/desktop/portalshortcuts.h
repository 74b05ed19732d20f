#pragma once
// The system-wide keys of a Wayland session, through the desktop portal's GlobalShortcuts
// interface: a session with the portal, the two shortcuts bound once (the desktop remembers
// them and lets the user change their keys), and their activations as requests.

#include <QDBusConnection>
#include <QString>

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
};

}  // namespace lumetta::app
