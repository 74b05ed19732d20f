#include "shell/alwaysontop.h"

namespace lumetta::app {

bool isAlwaysOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void setAlwaysOnTop(QWidget* window, bool onTop) {
    if (isAlwaysOnTop(window) == onTop) return;
    // Changing the flags re-creates the native window, which hides it until it is shown again.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible) window->show();
}

AlwaysOnTopSuspension::AlwaysOnTopSuspension(QWidget* window)
    : m_window(window), m_wasOnTop(window && isAlwaysOnTop(window)) {
    if (m_wasOnTop) setAlwaysOnTop(m_window, false);
}

AlwaysOnTopSuspension::~AlwaysOnTopSuspension() {
    if (m_wasOnTop) setAlwaysOnTop(m_window, true);
}

void showInformation(QWidget* window, const QString& title, const QString& text) {
    const AlwaysOnTopSuspension suspended(window);
    QMessageBox::information(window, title, text);
}

void showWarning(QWidget* window, const QString& title, const QString& text) {
    const AlwaysOnTopSuspension suspended(window);
    QMessageBox::warning(window, title, text);
}

QMessageBox::StandardButton askQuestion(QWidget* window, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    const AlwaysOnTopSuspension suspended(window);
    return QMessageBox::question(window, title, text, buttons);
}

}  // namespace lumetta::app
