// frame_grab WINDOW_ID FRAMES [FILE.png]: waits until the window has drawn FRAMES more times
// (seen through the X Damage extension: every buffer swap draws into it), then, given FILE,
// writes the window's pixels there as an opaque RGBA PNG. For the end-to-end tests: a picture
// of the frame that followed an input, and the wait for it, without fixed sleeps or
// ImageMagick's import. Exits 0 on success, 1 when the window draws nothing for 30 s or cannot
// be read or written, 2 on a bad command line.
#include <trefoilknots/image/Png.h>

extern "C" {
#include "WindowEvent.h"
}

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int TIMEOUT_MS = 30000;

// A channel of a pixel, whatever the visual's masks (depth 24: 0xff0000, 0xff00, 0xff).
unsigned char channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / top);
}

// Counts draws into the window until `frames` were seen. The damage is taken back after each
// report, so that the next draw reports again: draws that come before that round trip count once.
bool waitForFrames(Display* display, Window window, long frames) {
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "frame_grab: the X server has no Damage extension\n");
        return false;
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    // What was drawn before now, reported or not, is not a frame to wait for. A report is only
    // dropped together with a later taking back of the damage: a draw between the two would
    // otherwise leave damage that is never reported again.
    for (bool dropped = true; dropped;) {
        XDamageSubtract(display, damage, None, None);
        XSync(display, False);
        dropped = false;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            dropped = dropped || event.type == eventBase + XDamageNotify;
        }
    }
    for (long seen = 0; seen < frames;) {
        while (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            if (poll(&fd, 1, TIMEOUT_MS) <= 0) {
                std::fprintf(stderr, "frame_grab: window 0x%lx drew nothing for %d s\n", window,
                             TIMEOUT_MS / 1000);
                return false;
            }
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == eventBase + XDamageNotify) {
            XDamageSubtract(display, damage, None, None);
            XSync(display, False);
            ++seen;
        }
    }
    XDamageDestroy(display, damage);
    return true;
}

bool writePicture(Display* display, Window window, const char* file) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "frame_grab: no window 0x%lx\n", window);
        return false;
    }
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "frame_grab: cannot read window 0x%lx\n", window);
        return false;
    }
    const int width = image->width, height = image->height;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    unsigned char* out = rgba.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = channel(pixel, image->red_mask);
            *out++ = channel(pixel, image->green_mask);
            *out++ = channel(pixel, image->blue_mask);
            *out++ = 255; // a window has no alpha of its own
        }
    }
    XDestroyImage(image);
    trefoil::Png png;
    if (!png.save(file, width, height, 4, rgba.data())) {
        std::fprintf(stderr, "frame_grab: %s: %s\n", file, png.getErrorMessage().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Window window;
    char* end = nullptr;
    const long frames = argc >= 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (argc < 3 || argc > 4 || !parseWindowId(argv[1], &window) || *end != '\0' || frames < 0) {
        std::fprintf(stderr, "usage: %s WINDOW_ID FRAMES [FILE.png]\n", argv[0]);
        return 2;
    }
    Display* display = openDisplay("frame_grab");
    if (!display)
        return 1;
    const bool done = waitForFrames(display, window, frames) &&
                      (argc < 4 || writePicture(display, window, argv[3]));
    XCloseDisplay(display);
    return done ? 0 : 1;
}
