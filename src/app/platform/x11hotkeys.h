#pragma once
// System-wide hot keys on X11: a passive key grab on the root window for each key, in four
// variants (with and without CapsLock and NumLock, which would otherwise swallow the key), and
// a native event filter that turns the grabbed key presses into `activated`.

#include <QAbstractNativeEventFilter>
#include <vector>

#include "app/platform/globalhotkeys.h"

namespace lumetta::app {

class X11HotKeys : public GlobalHotKeys, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11HotKeys();
    ~X11HotKeys() override;

    bool available() const override { return true; }
    int registerHotKey(QKeyCombination key) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        int id;
        unsigned keycode;
        unsigned modifiers;
    };
    std::vector<Grab> m_grabs;
};

}  // namespace lumetta::app
