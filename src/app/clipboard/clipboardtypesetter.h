#pragma once
// ClipboardTypesetter: a text from the clipboard typeset back onto the clipboard. Two ways
// lead there and share one path: copy-to-typeset, which watches the clipboard and takes every
// new multi-line text another program copies (a password manager's secret excepted), and the
// one-key request (ALT+Q and whatever else asks for it), which takes the clipboard's text at once.
// The text goes through the editor and the window's run, as a typed text would; what the window
// offers for that is the Target below.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "app/clipboard/sessionclipboard.h"

namespace lumetta::app {

class ClipboardTypesetter : public QObject {
    Q_OBJECT
public:
    class Target {
    public:
        virtual ~Target() = default;
        // The engine works or a text is still going into the editor: typesetting must wait.
        virtual bool typesettingBusy() const = 0;
        // Says that typesetting must wait (the window's status bar).
        virtual void declineWhileBusy() = 0;
        // Replaces the editor's text by `text` as one change, then calls `inEditor`.
        virtual void putText(const QString& text, std::function<void()> inEditor) = 0;
        // Typesets the editor's text with the result onto the clipboard; false when declined.
        virtual bool typesetOntoClipboard() = 0;
        virtual void showBalloon(const QString& html) = 0;
    };

    ClipboardTypesetter(SessionClipboard& clipboard, Target& target, QObject* parent = nullptr);

    // Copy-to-typeset. Switched on, it takes only later copies, not the text on the clipboard
    // now.
    bool watching() const { return m_watching; }
    void setWatching(bool on);
    // Any run has finished, whoever asked for it. While watching, the user is told that the
    // result is ready to paste, and the next copy is taken, not that result.
    void runFinished();

    // Typesets the clipboard's text now. A working engine leaves the editor and the clipboard
    // alone, and the user is told.
    void typesetClipboardNow();

private:
    void rearm();
    void lookAtClipboard();
    void typeset(const QString& clipboardText, std::function<void(bool started)> then);

    SessionClipboard& m_clipboard;
    Target& m_target;
    QTimer m_look;  // a copy to look at
    bool m_watching = false;
    bool m_armed = false;
    bool m_changed = false;  // since the clipboard was last looked at
    QString m_remembered;    // the text on the clipboard when last armed
};

}  // namespace lumetta::app
