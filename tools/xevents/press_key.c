// press_key WINDOW_ID KEYSYM: sends one synthetic KeyPress (no release, no XTEST) to an X window.
// The test's programs act on the press alone, and often close on it: a release sent after
// would find the window gone, and fake input through XTEST would leave the server's key state
// to whatever runs next.
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s WINDOW_ID KEYSYM\n", argv[0]);
        return 2;
    }
    char* end = NULL;
    const unsigned long id = strtoul(argv[1], &end, 0);
    const KeySym keysym = XStringToKeysym(argv[2]);
    if (end == argv[1] || *end != '\0' || keysym == NoSymbol) {
        fprintf(stderr, "press_key: bad window id or key name\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "press_key: cannot open the display\n");
        return 1;
    }
    XEvent event = {0};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = (Window)id;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, keysym);
    const Status sent = XSendEvent(display, (Window)id, True, KeyPressMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
