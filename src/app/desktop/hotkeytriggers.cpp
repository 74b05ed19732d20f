/*
 * Turns GlobalHotKeys activations of ALT+Q and SHIFT+F12 into the two TriggerSource requests;
 * without system-wide keys nothing is registered or connected.
 */
#include "app/desktop/hotkeytriggers.h"

namespace lumetta::app {

HotKeyTriggers::HotKeyTriggers(std::unique_ptr<GlobalHotKeys> keys, QObject* parent)
    : TriggerSource(parent), m_keys(std::move(keys)) {
    if (!m_keys->available()) return;
    m_altQ = m_keys->registerHotKey(QKeyCombination(Qt::AltModifier, Qt::Key_Q));
    m_shiftF12 = m_keys->registerHotKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_F12));
    connect(m_keys.get(), &GlobalHotKeys::activated, this, [this](int id) {
        // Keys that could not be had keep id 0, so 0 must match neither.
        if (id == 0) return;
        if (id == m_altQ) emit typesetClipboardRequested();
        if (id == m_shiftF12) emit toggleWindowRequested();
    });
}

}  // namespace lumetta::app
