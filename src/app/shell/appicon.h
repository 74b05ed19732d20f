#pragma once

#include <QIcon>

namespace lumetta::app {

// The program's icon (window, tray): the installed theme icon "lumetta" where there is one,
// else the same picture drawn here — a blue page with four lines of text.
QIcon appIcon();

}  // namespace lumetta::app
