// A second X client for the tests: grabs ALT+Q on the root window before Lumetta starts,
// prints "grabbed", then prints "pressed" for every ALT+Q it receives, until it is killed.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <initializer_list>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window root = DefaultRootWindow(display);
    const KeyCode q = XKeysymToKeycode(display, XK_q);
    for (unsigned lock :
         {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
        XGrabKey(display, q, Mod1Mask | lock, root, True, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    std::puts("grabbed");
    std::fflush(stdout);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            std::puts("pressed");
            std::fflush(stdout);
        }
    }
}
