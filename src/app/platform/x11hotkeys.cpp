/*
 * Turns chosen key combinations into system-wide hot keys through the xcb connection Qt already
 * holds. registerHotKey maps a Qt key to a keycode and grabs it on the root window once per lock
 * variant, and records it in m_grabs only when all four grabs succeed. nativeEventFilter compares
 * each key press Qt receives against those records and emits activated with the matching id. The
 * destructor removes the filter and releases every recorded grab.
 */
#include "app/platform/x11hotkeys.h"

#include <QGuiApplication>
#include <cstdlib>

// clang-format off
// WORKAROUND: Xlib defines macros (Status, Bool, …) that break Qt headers included after it.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// clang-format on

namespace lumetta::app {

namespace {

// The lock modifiers a grab must also cover: none, CapsLock, NumLock (Mod2), both.
constexpr unsigned kLockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

QNativeInterface::QX11Application* x11() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

// Alt goes to Mod1 and Meta to Mod4; any other Qt modifier adds nothing to the mask.
unsigned x11Modifiers(Qt::KeyboardModifiers modifiers) {
    unsigned mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

// Only letters and F1 to F35 are taken, by offset: Key_C gives XK_a + 2, the lower-case keysym.
// Anything else gives NoSymbol, and registerHotKey returns 0.
KeySym keysymOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XK_F1 + (key - Qt::Key_F1);
    return NoSymbol;
}

}  // namespace

X11HotKeys::X11HotKeys() {
    qGuiApp->installNativeEventFilter(this);
}

X11HotKeys::~X11HotKeys() {
    if (qGuiApp) qGuiApp->removeNativeEventFilter(this);
    xcb_connection_t* connection = x11()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Every grab is released in all four lock variants, as registerHotKey made them.
    for (const Grab& grab : m_grabs)
        for (unsigned lock : kLockVariants)
            xcb_ungrab_key(connection, grab.keycode, root, grab.modifiers | lock);
    // The ungrab requests are only queued until the flush sends them to the server.
    xcb_flush(connection);
}

int X11HotKeys::registerHotKey(QKeyCombination key) {
    const KeySym symbol = keysymOf(key.key());
    if (symbol == NoSymbol) return 0;
    Display* display = x11()->display();
    xcb_connection_t* connection = x11()->connection();
    const auto keycode = static_cast<xcb_keycode_t>(XKeysymToKeycode(display, symbol));
    // A keysym the current keyboard map cannot produce gives keycode 0, which is refused.
    if (keycode == 0) return 0;
    const unsigned modifiers = x11Modifiers(key.keyboardModifiers());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

    bool granted = true;
    for (unsigned lock : kLockVariants) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 1, root, static_cast<uint16_t>(modifiers | lock),
                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            granted = false;  // 10 (BadAccess): another client holds the key
            std::free(error);
        }
    }
    // A key granted in some variants and refused in others is released in all four, so no
    // half-grabbed key stays behind.
    if (!granted) {
        for (unsigned lock : kLockVariants)
            xcb_ungrab_key(connection, keycode, root, static_cast<uint16_t>(modifiers | lock));
        xcb_flush(connection);
        return 0;
    }
    // Ids are the vector's size plus one: they start at 1, and 0 stays the failure value.
    const int id = static_cast<int>(m_grabs.size()) + 1;
    m_grabs.push_back({id, keycode, modifiers});
    return id;
}

bool X11HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client; masking it lets such presses match as
    // well.
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS) return false;
    auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
    // CapsLock and NumLock are cleared so a press matches whichever lock is on, and the 0xFF mask
    // drops the pointer-button bits held above the modifier bits in state.
    const unsigned modifiers = press->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) & 0xFF;
    for (const Grab& grab : m_grabs) {
        if (grab.keycode == press->detail && grab.modifiers == modifiers) {
            emit activated(grab.id);
            // Returning true consumes the press, so Qt does not also handle it.
            return true;
        }
    }
    return false;
}

}  // namespace lumetta::app
