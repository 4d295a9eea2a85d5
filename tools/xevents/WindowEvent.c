#include "WindowEvent.h"

#include <stdio.h>
#include <stdlib.h>

int parseWindowId(const char* text, Window* window) {
    char* end = NULL;
    const unsigned long id = strtoul(text, &end, 0);
    if (end == text || *end != '\0')
        return 0;
    *window = (Window)id;
    return 1;
}

Display* openDisplay(const char* program) {
    Display* display = XOpenDisplay(NULL);
    if (!display)
        fprintf(stderr, "%s: cannot open the display\n", program);
    return display;
}

int sendAndClose(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    const Status sent = XSendEvent(display, window, propagate, mask, event);
    // Without the round trip the event could still be in our buffer when the display closes.
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}
