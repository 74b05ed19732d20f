#include "app/shell/placekeeper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lumetta::app {

PlaceKeeper::PlaceKeeper(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

bool PlaceKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // Only the program's own hide and show: a window manager's minimising is spontaneous.
        if (event->spontaneous()) return false;
        if (event->type() == QEvent::Hide) {
            m_placeWhenHidden = m_window->pos();
        } else if (event->type() == QEvent::Show && m_placeWhenHidden) {
            m_window->windowHandle()->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Expose && m_placeWhenHidden &&
               m_window->windowHandle()->isExposed()) {
        // Moved once the window can be seen: openbox places a window anew as it maps it,
        // whatever position it was given before, but follows a move asked for afterwards.
        m_window->windowHandle()->removeEventFilter(this);
        m_window->move(*m_placeWhenHidden);
        m_placeWhenHidden.reset();
    }
    return false;
}

}  // namespace lumetta::app
