#include "app/desktop/sessiontype.h"

#include <QByteArray>
#include <QtGlobal>

namespace lumetta::app {

bool isWaylandSession() {
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

}  // namespace lumetta::app
