#pragma once
// A source of what the desktop may ask of the program whichever window has the focus: the
// system-wide keys are one, and others (a desktop's own shortcut settings, a script) can be
// added without touching the window.

#include <QObject>

namespace lumetta::app {

class TriggerSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Typeset the clipboard's text onto the clipboard.
    void typesetClipboardRequested();
    // Hide the main window, or show it again.
    void toggleWindowRequested();
};

}  // namespace lumetta::app
