#pragma once
// The portal's list of shortcuts, a(sa{sv}) on the bus: each an id and its properties
// ("description", "preferred_trigger" going in; "trigger_description" coming back).

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace lumetta::app {

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut);

// Makes the list known to QtDBus; safe to call more than once.
void registerPortalShortcutList();

// The list held by a value of a portal answer (a results entry or a signal argument), or
// nothing when the value is of another type.
std::optional<PortalShortcutList> portalShortcutListFrom(const QVariant& value);

}  // namespace lumetta::app

Q_DECLARE_METATYPE(lumetta::app::PortalShortcut)
Q_DECLARE_METATYPE(lumetta::app::PortalShortcutList)
