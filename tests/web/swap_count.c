/* Counts the frames a GLFW program shows: preloaded (LD_PRELOAD) into it, it passes each
 * glfwSwapBuffers on and writes "FRAMES SECONDS" (seconds of the monotonic clock) over the file
 * SWAP_COUNT_FILE names, so that a test reads the frame rate over any span. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

void glfwSwapBuffers(void* window) {
    static void (*real)(void*);
    static unsigned long frames;
    static int fd = -2;
    if (!real) {
        real = (void (*)(void*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
    }
    real(window);
    ++frames;
    if (fd == -2) {
        const char* path = getenv("SWAP_COUNT_FILE");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    if (fd >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[64];
        const int length = snprintf(line, sizeof line, "%lu %.6f\n%20s", frames,
                                    (double)now.tv_sec + (double)now.tv_nsec / 1e9, "");
        if (pwrite(fd, line, (size_t)length, 0) < 0) {
            fd = -1;
        }
    }
}
