// close_window WINDOW_ID: asks an X window to close the way a window manager does, with a
// WM_PROTOCOLS client message holding WM_DELETE_WINDOW. Destroying the window instead (as
// `xdotool windowclose` does) would kill the client with an X error, not close it.
#include "WindowEvent.h"

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
        return 2;
    }
    Window window;
    if (!parseWindowId(argv[1], &window)) {
        fprintf(stderr, "close_window: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = openDisplay("close_window");
    if (!display)
        return 1;
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    return sendAndClose(display, window, False, NoEventMask, &event);
}
