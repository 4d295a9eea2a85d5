// Question: how long does the program take from exec to its first frame on screen, beside a
// minimal GLFW program of ours (startup_minimal) that opens the same window and uploads the
// same texture with mipmaps? Read the ratio Startup/Program : Startup/MinimalGlfw from one run.
//
// Each iteration starts the program afresh in the folder of the grid image, with its output
// going to /dev/null, and times from just before the fork to the moment the X server holds a
// frame of the program's own: the window's middle row is no longer all black (the clear and
// swap that the window library does while it makes the context leaves it black; the program's
// first frame crosses the knots there, the minimal program's clears it to blue). The row is
// read back every half millisecond. Needs an X display (run under xvfb-run -a).
#include "bench/app/FullRunTime.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Display* display = nullptr;

// The window may go away between two requests; its errors must not end the benchmark.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The top-level window whose _NET_WM_PID is pid, or 0.
Window findWindow(pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) {
        return 0;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return 0;
    }
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &value) == Success &&
            value && format == 32 && items == 1 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid) {
            found = children[i];
        }
        if (value) {
            XFree(value);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

bool middleRowShowsAFrame(Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width <= 0 || attributes.height <= 0) {
        return false;
    }
    XImage* row = XGetImage(display, window, 0, attributes.height / 2,
                            static_cast<unsigned>(attributes.width), 1, AllPlanes, ZPixmap);
    if (!row) {
        return false;
    }
    bool coloured = false;
    for (int x = 0; x < attributes.width && !coloured; ++x) {
        coloured = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    }
    XDestroyImage(row);
    return coloured;
}

// Seconds from exec to the first frame, or a negative number (and a message) on failure.
double timeToFirstFrame(const char* program, const char* folder, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "fork failed";
        return -1;
    }
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (::chdir(folder) != 0 || null < 0) {
            ::_exit(126);
        }
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    double seconds = -1;
    Window window = 0;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            error = std::string(program) + " ended before its first frame";
            return -1;
        }
        if (window == 0) {
            window = findWindow(pid);
        }
        if (window != 0 && middleRowShowsAFrame(window)) {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
            error = std::string(program) + " showed no frame in 30 s";
            break;
        }
        ::usleep(500);
    }
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return seconds;
}

void Startup(benchmark::State& state, const char* program) {
    if (!display) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    for (auto _ : state) {
        std::string error;
        const double seconds = timeToFirstFrame(program, GRID_FOLDER, error);
        if (seconds < 0) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char** argv) {
    display = XOpenDisplay(nullptr);
    XSetErrorHandler(ignoreXError);
    const trefoil::FullRunTime fullRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::pair<const char*, const char*> programs[] = {{"Startup/Program", PROGRAM_PATH},
                                                            {"Startup/MinimalGlfw", MINIMAL_PATH}};
    for (const auto& [name, program] : programs) {
        fullRun.iterations(benchmark::RegisterBenchmark(name, Startup, program), 10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (display) {
        XCloseDisplay(display);
    }
    return 0;
}
