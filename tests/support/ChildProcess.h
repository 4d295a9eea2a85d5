#pragma once

#include <chrono>
#include <functional>

// Runs a piece of a test in a forked child and waits for it, so that the test can change who
// it is, what the kernel lets it do, or be killed, without touching the test process.
// The child ends with _exit(body()), so no test framework or leak check runs in it; body
// should use only what the code under test needs and report through its exit status (0..255).
class ChildProcess {
public:
    struct Options {
        // Run as the user nobody and group nogroup, without supplementary groups, when the test
        // runs as root (as in CI); otherwise the test already runs unprivileged.
        bool unprivileged = false;
        // Make every open with O_TMPFILE fail with EOPNOTSUPP, as on a file system that has no
        // unnamed files.
        bool withoutUnnamedFiles = false;
        // Kill the child with SIGSYS, which it cannot catch, at its first fsync or fdatasync:
        // the moment a careful writer has written every byte and not yet made them visible.
        bool killedAtFileSync = false;
        // A child still running after this long is killed, and the result says so.
        std::chrono::milliseconds timeout{10000};
    };

    // The exit status of a child whose setup failed, before body ran.
    static constexpr int SETUP_FAILED = 125;

    struct Result {
        bool timedOut;
        int status; // from waitpid, when not timed out
        bool exitedWith(int code) const;
        bool killedBy(int signal) const;
    };

    static Result run(const std::function<int()>& body, const Options& options);
};
