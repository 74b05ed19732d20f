#pragma once
// The desktop session's clipboard, as copy-to-typeset and the program's own copies use it. On
// X11 Qt's clipboard hears of every copy; a Wayland compositor tells only the focused window,
// so there the program watches and writes the clipboard through the compositor's data-control
// protocol instead. The program's own writes are marked, so that copy-to-typeset never takes
// what the program itself copied (a result, a report, a random string) for another program's
// copy.

#include <QObject>
#include <QString>

namespace lumetta::app {

class SessionClipboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The clipboard's text; empty when it holds none.
    virtual QString text() const = 0;
    // Whether the clipboard holds a text this program put there.
    virtual bool holdsOwnText() const = 0;
    // Whether a password manager marked what the clipboard holds as secret.
    virtual bool holdsSecret() const = 0;
    // Puts `text` on the clipboard as the program's own.
    virtual void putOwnText(const QString& text) = 0;

signals:
    // Something was copied, also the same text again; text() already holds it.
    void changed();
};

// The session's clipboard, chosen at first use (a QApplication must exist): the data-control
// one in a Wayland session whose compositor offers it, else Qt's.
SessionClipboard& sessionClipboard();

}  // namespace lumetta::app
