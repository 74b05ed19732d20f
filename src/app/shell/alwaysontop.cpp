#include "app/shell/alwaysontop.h"

#include <QVariant>
#include <QWindow>

namespace lumetta::app {

namespace {

// Set on a window while a suspension holds its on-top state down: the state to give back.
constexpr char kOnTopAfterSuspension[] = "lumettaOnTopAfterSuspension";

bool suspended(const QWidget* window) {
    return window->property(kOnTopAfterSuspension).isValid();
}

// QWidget::setWindowFlag would re-create the native window, which hides it and every modal
// window over it: the native window changes its state in place instead, and a window not made
// yet takes the widget's flags when it is.
void applyOnTop(QWidget* window, bool onTop) {
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    if (QWindow* native = window->windowHandle()) native->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

}  // namespace

bool isAlwaysOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void inheritAlwaysOnTop(QWidget* window, const QWidget* parent) {
    if (parent && isAlwaysOnTop(parent->window())) window->setWindowFlag(Qt::WindowStaysOnTopHint);
}

void setAlwaysOnTop(QWidget* window, bool onTop) {
    if (suspended(window)) {
        window->setProperty(kOnTopAfterSuspension, onTop);
        return;
    }
    if (isAlwaysOnTop(window) != onTop) applyOnTop(window, onTop);
}

AlwaysOnTopSuspension::AlwaysOnTopSuspension(QWidget* window)
    : m_window(window), m_wasOnTop(window && isAlwaysOnTop(window)) {
    if (!m_wasOnTop) return;
    applyOnTop(m_window, false);
    m_window->setProperty(kOnTopAfterSuspension, true);
}

AlwaysOnTopSuspension::~AlwaysOnTopSuspension() {
    if (!m_wasOnTop) return;
    const bool onTop = m_window->property(kOnTopAfterSuspension).toBool();
    m_window->setProperty(kOnTopAfterSuspension, QVariant());
    if (onTop) applyOnTop(m_window, true);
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
