#pragma once
// Which kind of desktop session the program runs in. It decides how the system-wide keys and
// the clipboard are reached, whatever platform Qt itself uses: under XWayland an X11 key grab
// succeeds but fires only while an X11 window has the focus.

namespace lumetta::app {

bool isWaylandSession();

}  // namespace lumetta::app
