#pragma once
// Labels that act like links: a function run when the left mouse button is pressed or
// released on a widget that has no click signal of its own.

#include <QEvent>
#include <functional>

class QWidget;

namespace lumetta::app {

// Runs `action` at each left-button event of `type` (QEvent::MouseButtonPress or
// QEvent::MouseButtonRelease) on `widget`, for the widget's lifetime.
void onLeftMouseButton(QWidget* widget, QEvent::Type type, std::function<void()> action);

}  // namespace lumetta::app
