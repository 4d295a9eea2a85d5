#pragma once

namespace trefoil {

// Makes the standard streams safe for a program that may be started with any of them closed,
// or with its log piped into a reader that goes away.
class StandardStreams {
public:
    // Call first thing in main, before anything opens a file or a connection:
    // - each of descriptors 0, 1 and 2 that is closed is opened on the null device (/dev/null;
    //   NUL on Windows, where a descriptor without a handle counts as closed) (0 for reading,
    //   1 and 2 for writing), so that no file or connection opened later takes its number;
    //   descriptors that are open are left as they are;
    // - SIGPIPE is ignored: a write to a pipe without a reader fails (EPIPE) instead of ending
    //   the process (Windows has no SIGPIPE: such a write fails there anyway);
    // - std::cout becomes best effort: it writes through stdout, a failed write loses its text
    //   but never sets the stream's error state, so every later line is still attempted.
    // Calling it again changes nothing further.
    static void prepare();
};

} // namespace trefoil
