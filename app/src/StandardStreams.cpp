#include <trefoilknots/app/StandardStreams.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <streambuf>
#include <unistd.h>

namespace trefoil {

namespace {

// std::cout's own buffer sets badbit after one failed write, and a bad stream drops every later
// line unwritten. This one hands the text to stdout, which tries every write afresh, and always
// reports success: the log is best effort, so a lost line is not an error worth stopping for.
// Going through stdout keeps the order of lines written with printf and with std::cout.
class BestEffortStdout : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            std::fputc(c, stdout);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::fwrite(text, 1, static_cast<std::size_t>(count), stdout);
        return count;
    }
    int sync() override {
        std::fflush(stdout);
        return 0;
    }
};

bool isClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void StandardStreams::prepare() {
    // Taken in order: open returns the lowest free number, which is fd once those below it are
    // open. Without /dev/null the number stays free; nothing better is at hand.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (isClosed(fd)) {
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Never destroyed: std::cout is flushed after every static object is gone.
    static BestEffortStdout* const buffer = new BestEffortStdout;
    std::cout.rdbuf(buffer);
    std::cout.clear();
}

} // namespace trefoil
