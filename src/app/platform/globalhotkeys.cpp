#include "app/platform/globalhotkeys.h"

#include <QGuiApplication>

#ifdef LUMETTA_X11
#include "app/platform/x11hotkeys.h"
#endif

namespace lumetta::app {

namespace {

// Where no system-wide keys exist (Wayland, offscreen): nothing is ever registered.
class UnavailableHotKeys : public GlobalHotKeys {
public:
    bool available() const override { return false; }
    int registerHotKey(QKeyCombination) override { return 0; }
};

}  // namespace

std::unique_ptr<GlobalHotKeys> createGlobalHotKeys() {
#ifdef LUMETTA_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return std::make_unique<X11HotKeys>();
#endif
    return std::make_unique<UnavailableHotKeys>();
}

}  // namespace lumetta::app
