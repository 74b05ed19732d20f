/*
 * Installs an event filter on a widget, parented to that widget so it lives and dies with it. The
 * filter runs an action on the left-button event of the chosen type and consumes that event.
 */
#include "app/web/mousebuttonaction.h"

#include <QMouseEvent>
#include <QWidget>

namespace lumetta::app {

namespace {

class LeftMouseButtonFilter : public QObject {
public:
    LeftMouseButtonFilter(QWidget* widget, QEvent::Type type, std::function<void()> action)
        : QObject(widget), m_type(type), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == m_type &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_action();
            // Returning true keeps the widget from seeing the event.
            return true;
        }
        // Every other event, including the other buttons, goes on to the widget unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_action;
};

}  // namespace

void onLeftMouseButton(QWidget* widget, QEvent::Type type, std::function<void()> action) {
    widget->installEventFilter(new LeftMouseButtonFilter(widget, type, std::move(action)));
}

}  // namespace lumetta::app
