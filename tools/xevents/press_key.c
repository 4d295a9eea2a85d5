// press_key WINDOW_ID KEYSYM: sends one synthetic KeyPress (no release, no XTEST) to an X window.
// The test's programs act on the press alone, and often close on it: a release sent after
// would find the window gone, and fake input through XTEST would leave the server's key state
// to whatever runs next.
#include "WindowEvent.h"

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW_ID KEYSYM\n", argv[0]);
        return 2;
    }
    Window window;
    const KeySym keysym = XStringToKeysym(argv[2]);
    if (!parseWindowId(argv[1], &window) || keysym == NoSymbol) {
        fprintf(stderr, "press_key: bad window id or key name\n");
        return 2;
    }
    Display* display = openDisplay("press_key");
    if (!display)
        return 1;
    XEvent event = {0};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    return sendAndClose(display, window, True, KeyPressMask, &event);
}
