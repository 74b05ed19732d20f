#pragma once
// Which kind of desktop session the program runs in. It decides how the system-wide keys and
// the clipboard are reached, whatever platform Qt itself uses: under XWayland an X11 key grab
// succeeds but fires only while an X11 window has the focus.

namespace lumetta::app {

bool isWaylandSession();

// Called before the QApplication is made: in a Wayland session whose compositor offers no
// data-control protocol (GNOME), the program runs through XWayland where there is one, so
// that copy-to-typeset hears of copies as far as the compositor mirrors them to X11. A
// platform the user chose is left alone.
void choosePlatformForSession();

}  // namespace lumetta::app
