#pragma once
// Waiting for a window to be seen. A window manager places a window as it maps it, after the
// program has shown it: what depends on the window's place (a message box over it, a move)
// waits until it can be seen.

#include <functional>

class QWidget;

namespace lumetta::app {

// Runs `then` once `window`, which is shown, can be seen; at once when it already can.
void whenExposed(QWidget* window, std::function<void()> then);

}  // namespace lumetta::app
