/*
 * Chooses the session's clipboard once, at the first call: in a Wayland build and session, the
 * data-control clipboard if the compositor offers one, else Qt's.
 */
#include "app/clipboard/sessionclipboard.h"

#include <QCoreApplication>

#include "app/clipboard/qtclipboard.h"
#include "app/desktop/sessiontype.h"
#ifdef LUMETTA_WAYLAND
#include "app/clipboard/waylandclipboard.h"
#endif

namespace lumetta::app {

namespace {

std::unique_ptr<SessionClipboard> chooseClipboard() {
#ifdef LUMETTA_WAYLAND
    if (isWaylandSession()) {
        // A failed connect returns null, and the choice falls through to Qt's clipboard.
        if (std::unique_ptr<SessionClipboard> wayland = WaylandClipboard::connect()) return wayland;
    }
#endif
    return createQtClipboard();
}

}  // namespace

SessionClipboard& sessionClipboard() {
    // Owned by the application, so that it goes before the display connection does.
    static SessionClipboard* const clipboard = [] {
        // release() hands ownership from the unique_ptr to the Qt parent set next.
        SessionClipboard* chosen = chooseClipboard().release();
        chosen->setParent(QCoreApplication::instance());
        return chosen;
    }();
    return *clipboard;
}

}  // namespace lumetta::app
