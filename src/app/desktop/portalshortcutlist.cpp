/*
 * Marshals the portal's shortcut list as an array of (string, dictionary) structures and reads it
 * back from a portal answer.
 */
#include "app/desktop/portalshortcutlist.h"

#include <QDBusMetaType>

namespace lumetta::app {

QDBusArgument& operator<<(QDBusArgument& out, const PortalShortcut& shortcut) {
    out.beginStructure();
    out << shortcut.id << shortcut.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalShortcut& shortcut) {
    in.beginStructure();
    in >> shortcut.id >> shortcut.properties;
    in.endStructure();
    return in;
}

void registerPortalShortcutList() {
    // Both types must be registered for QVariant::fromValue of the list to marshal as a(sa{sv}).
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
}

std::optional<PortalShortcutList> portalShortcutListFrom(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    // A list arrives as an undemarshalled QDBusArgument; the signature check keeps an array of
    // another shape from being read as shortcuts.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})")) return std::nullopt;
    PortalShortcutList list;
    argument >> list;
    return list;
}

}  // namespace lumetta::app
