#pragma once
// An always-on-top main window would hide the program's own message boxes and modal windows
// behind it. AlwaysOnTopSuspension lifts the state for its lifetime; the message helpers
// below use it, and so does every modal window the main window opens.

#include <QMessageBox>
#include <QWidget>

namespace lumetta::app {

// Whether the window stands on top now: under a suspension it does not.
bool isAlwaysOnTop(const QWidget* window);
// A window opened over `parent` stays above it when `parent`'s window is always on top.
void inheritAlwaysOnTop(QWidget* window, const QWidget* parent);
// The state the user chose; under a suspension it takes effect when the suspension ends.
void setAlwaysOnTop(QWidget* window, bool onTop);

class AlwaysOnTopSuspension {
public:
    explicit AlwaysOnTopSuspension(QWidget* window);
    ~AlwaysOnTopSuspension();
    AlwaysOnTopSuspension(const AlwaysOnTopSuspension&) = delete;
    AlwaysOnTopSuspension& operator=(const AlwaysOnTopSuspension&) = delete;

private:
    QWidget* m_window;
    bool m_wasOnTop;
};

// A notice with the information icon and an OK button.
void showInformation(QWidget* window, const QString& title, const QString& text);

// A fault the user must know of (a file not read or not written), with the warning icon.
void showWarning(QWidget* window, const QString& title, const QString& text);

// A question with the given buttons and the question icon.
QMessageBox::StandardButton askQuestion(QWidget* window, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons);

}  // namespace lumetta::app
