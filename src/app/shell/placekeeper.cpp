#include "app/shell/placekeeper.h"

#include <QEvent>
#include <QWidget>

#include "app/shell/exposure.h"

namespace lumetta::app {

PlaceKeeper::PlaceKeeper(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

bool PlaceKeeper::eventFilter(QObject*, QEvent* event) {
    // Only the program's own hide and show: a window manager's minimising is spontaneous.
    if (event->spontaneous()) return false;
    if (event->type() == QEvent::Hide) {
        m_placeWhenHidden = m_window->pos();
    } else if (event->type() == QEvent::Show && m_placeWhenHidden) {
        // Once the window can be seen: openbox places a window anew as it maps it, whatever
        // position it was given before, but follows a move asked for afterwards.
        whenExposed(m_window, [this, place = *m_placeWhenHidden] { m_window->move(place); });
        m_placeWhenHidden.reset();
    }
    return false;
}

}  // namespace lumetta::app
