#pragma once

// What the event senders share: the window id as the command line gives it, the display, and
// the sending of one event, which must have reached the server before the sender exits.
#include <X11/Xlib.h>

// Reads `text` as strtoul does with base 0 (decimal, 0x hexadecimal, 0 octal). Returns 1 and
// sets `window` when the whole text is a number, 0 otherwise.
int parseWindowId(const char* text, Window* window);

// The default display, or NULL after saying on standard error, after `program`, that there is
// none.
Display* openDisplay(const char* program);

// Sends `event` to `window` with XSendEvent's `propagate` and `mask`, waits until the server has
// processed it and closes the display. Returns the exit status: 0 when it was sent, 1 otherwise.
int sendAndClose(Display* display, Window window, Bool propagate, long mask, XEvent* event);
