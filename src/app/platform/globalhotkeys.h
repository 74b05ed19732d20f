#pragma once
// System-wide hot keys: a key combination that reaches the program whichever window has the
// focus. `registerHotKey` gives an identifier, 0 when the key cannot be had (another program
// holds it, or the session offers no such service); `activated` reports a registered key.

#include <QKeyCombination>
#include <QObject>
#include <memory>

namespace lumetta::app {

class GlobalHotKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the session offers system-wide keys at all (X11 does; Wayland does not).
    virtual bool available() const = 0;
    virtual int registerHotKey(QKeyCombination key) = 0;

signals:
    void activated(int id);
};

// The X11 implementation where the program runs on X11, else one that registers nothing.
std::unique_ptr<GlobalHotKeys> createGlobalHotKeys();

}  // namespace lumetta::app
