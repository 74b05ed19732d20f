#pragma once

namespace lumetta::app {

// The program's name in the window title, the tray tip and the message boxes.
inline constexpr const char* AppTitle = "Lumetta ZEMBRA VAREZIROVE 3.0.8";

}  // namespace lumetta::app
