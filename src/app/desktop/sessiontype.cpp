/*
 * Detects a Wayland session and, before Qt starts, may switch Qt to XWayland by setting
 * QT_QPA_PLATFORM.
 */
#include "app/desktop/sessiontype.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef LUMETTA_WAYLAND
#include "app/clipboard/waylandclipboard.h"
#endif

namespace lumetta::app {

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void choosePlatformForSession() {
    // Nothing changes unless the session is Wayland, no platform has been chosen, and an X display
    // exists.
    if (!isWaylandSession() || qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
#ifdef LUMETTA_WAYLAND
    if (WaylandClipboard::compositorOffersDataControl()) return;
#endif
    qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace lumetta::app
