#pragma once
// The system-wide keys as a trigger source: ALT+Q asks to typeset the clipboard, SHIFT+F12 to
// hide or show the window. A key another program holds is left to it.

#include <memory>

#include "app/desktop/triggersource.h"
#include "app/platform/globalhotkeys.h"

namespace lumetta::app {

class HotKeyTriggers : public TriggerSource {
    Q_OBJECT
public:
    explicit HotKeyTriggers(std::unique_ptr<GlobalHotKeys> keys, QObject* parent = nullptr);
    // Whether the session offers system-wide keys at all.
    bool available() const { return m_keys->available(); }

private:
    std::unique_ptr<GlobalHotKeys> m_keys;
    int m_altQ = 0;  // 0: the key could not be had
    int m_shiftF12 = 0;
};

}  // namespace lumetta::app
