#include "app/shell/exposure.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lumetta::app {

namespace {

// Watches a native window for its exposure, runs its task once, and goes.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            // After the exposure has been handled: the window draws itself then, and a
            // Wayland compositor maps a window only once it has drawn (a message box asked
            // for here would hold that back for as long as it stays open).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    deleteLater();
                    m_then();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow* m_window;
    std::function<void()> m_then;
};

}  // namespace

void whenExposed(QWidget* window, std::function<void()> then) {
    QWindow* native = window->windowHandle();
    if (native == nullptr || native->isExposed()) {
        then();
        return;
    }
    new ExposureWatch(native, std::move(then));
}

}  // namespace lumetta::app
