/*
 * Exercises StandardStreams::prepare() against closed, broken and redirected standard descriptors.
 * Each test hands a body to inChild, which runs it in a forked process, because the body ruins
 * descriptors 0 to 2 or risks a fatal signal. The body returns a short text, which travels back
 * through a pipe, and the parent compares it with what it expects. Assertions on the outcome stay
 * in the parent, since a failure recorded in the child would vanish with it.
 */
#include <trefoilknots/app/StandardStreams.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trefoil;

namespace {

struct ChildResult {
    // The defaults also describe a child that never started: after a failed pipe(), exited stays
    // false, so the callers' checks fail too.
    bool exited = false;
    int status = -1; // exit status, or the signal that ended the child
    std::string report;
};

// Runs body in a forked child, whose standard descriptors it may ruin freely, and returns what
// body reported and how the child ended.
ChildResult inChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // Text still buffered at the fork would exist in both processes, and a body that flushes
    // stdout would write it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string report = body();
        // A short or failed write ends the child with 101, so a truncated report also shows in the
        // exit status.
        if (write(channel[1], report.data(), report.size()) != ssize_t(report.size())) {
            _exit(101);
        }
        // _exit skips the exit handlers and stdio flushing inherited from the test runner, which
        // must happen only in the parent.
        _exit(0);
    }
    // While the parent holds this write end, read() cannot report end of file and the loop below
    // would never finish.
    close(channel[1]);
    ChildResult result;
    char chunk[256];
    ssize_t n;
    // Draining comes before waitpid: a child blocked on a full pipe could not exit while the
    // parent waited for it.
    while ((n = read(channel[0], chunk, sizeof chunk)) > 0) {
        result.report.append(chunk, size_t(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exited = WIFEXITED(status);
    // Each macro is valid for one kind of ending only. A child killed by SIGPIPE gives exited
    // false and that signal's number.
    result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    return result;
}

// Device and inode together identify the open file, so equal texts before and after prepare() mean
// the descriptor still leads to the same place.
std::string identity(int fd) {
    struct stat s {};
    if (fstat(fd, &s) != 0) {
        return "closed";
    }
    return std::to_string(s.st_dev) + ":" + std::to_string(s.st_ino);
}

std::string accessMode(int fd) {
    // F_GETFL also returns flags such as O_APPEND, so the access mode has to be masked out before
    // comparing.
    switch (fcntl(fd, F_GETFL) & O_ACCMODE) {
    case O_RDONLY:
        return "read";
    case O_WRONLY:
        return "write";
    default:
        return "read-write";
    }
}

TEST(StandardStreams, ClosedDescriptorsAreOpenedOnDevNullAndOpenOnesKept) {
    struct stat devNull {};
    ASSERT_EQ(stat("/dev/null", &devNull), 0);
    const std::string nullIdentity =
        std::to_string(devNull.st_dev) + ":" + std::to_string(devNull.st_ino);
    // open() returns the lowest free number, so sets with a gap, such as {0, 2}, check that an
    // open descriptor between closed ones is left alone.
    const std::set<int> closedSets[] = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const std::set<int>& closed : closedSets) {
        std::string name;
        for (int fd : closed) {
            name += std::to_string(fd) + " ";
        }
        SCOPED_TRACE("closed: " + name);
        const ChildResult child = inChild([&] {
            // Three pipe ends that are certainly not /dev/null stand in for what a shell passes.
            int pipes[2][2];
            if (pipe(pipes[0]) != 0 || pipe(pipes[1]) != 0) {
                return std::string("pipe failed");
            }
            dup2(pipes[0][0], 0);
            dup2(pipes[0][1], 1);
            dup2(pipes[1][1], 2);
            std::string before[3];
            for (int fd = 0; fd < 3; ++fd) {
                // The identity is taken before closing, while all three descriptors are still
                // open.
                before[fd] = identity(fd);
                if (closed.count(fd)) {
                    close(fd);
                }
            }
            StandardStreams::prepare();
            std::ostringstream report;
            for (int fd = 0; fd < 3; ++fd) {
                const std::string now = identity(fd);
                if (closed.count(fd)) {
                    report << fd << (now == nullIdentity ? " /dev/null " : " not /dev/null ")
                           << accessMode(fd) << "\n";
                } else {
                    report << fd << (now == before[fd] ? " kept" : " replaced") << "\n";
                }
            }
            // What start-up opens next (the X connection, the grid image) stays clear of them.
            const int next = open("/dev/null", O_RDONLY);
            report << "next " << (next > 2 ? "above 2" : std::to_string(next)) << "\n";
            return report.str();
        });
        ASSERT_TRUE(child.exited);
        ASSERT_EQ(child.status, 0);
        // For {0, 2} this builds "0 /dev/null read", "1 kept", "2 /dev/null write" and "next above
        // 2", one per line.
        std::string expected;
        for (int fd = 0; fd < 3; ++fd) {
            expected += std::to_string(fd);
            if (closed.count(fd)) {
                expected += fd == 0 ? " /dev/null read\n" : " /dev/null write\n";
            } else {
                expected += " kept\n";
            }
        }
        expected += "next above 2\n";
        EXPECT_EQ(child.report, expected);
    }
}

TEST(StandardStreams, WriteToAPipeWithoutReaderFailsInsteadOfEndingTheProcess) {
    const ChildResult child = inChild([] {
        StandardStreams::prepare();
        int ends[2];
        if (pipe(ends) != 0) {
            return std::string("pipe failed");
        }
        // With no reader left, the write raises SIGPIPE, which by default kills the process; EPIPE
        // comes back only if the signal does not end it.
        close(ends[0]);
        const ssize_t written = write(ends[1], "x", 1);
        return written == -1 && errno == EPIPE ? std::string("EPIPE") : std::string("wrote");
    });
    EXPECT_TRUE(child.exited) << "ended by signal " << child.status;
    EXPECT_EQ(child.report, "EPIPE");
}

// The log's reader goes away, then (as after a restart of whatever collects the log) standard
// output leads somewhere that works again: every line written from then on arrives, through
// printf and through std::cout alike, in the order written.
TEST(StandardStreams, LinesAfterAFailedWriteAreStillWritten) {
    char path[] = "/tmp/standard-streams-test-XXXXXX";
    // mkstemp creates the file, which the child needs because it later opens the path without
    // O_CREAT.
    const int file = mkstemp(path);
    ASSERT_NE(file, -1);
    close(file);
    const ChildResult child = inChild([&] {
        StandardStreams::prepare();
        int ends[2];
        if (pipe(ends) != 0) {
            return std::string("pipe failed");
        }
        close(ends[0]);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[1]);
        std::cout << "lost through cout" << std::endl;
        std::printf("lost through printf\n");
        // Flushing forces the failure while stdout is still the dead pipe; otherwise the text
        // could wait in the buffer and reach the file.
        std::fflush(stdout);

        const int target = open(path, O_WRONLY | O_TRUNC);
        dup2(target, STDOUT_FILENO);
        close(target);
        std::printf("first\n");
        std::fflush(stdout);
        std::cout << "second " << 2 << std::endl;
        std::printf("third\n");
        std::fflush(stdout);
        std::cout << "fourth" << '\n' << std::flush;
        // A failed flush sets badbit, which makes later insertions do nothing until it is cleared,
        // so the stream's state is reported too.
        return std::string(std::cout.good() ? "good" : "failed");
    });
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // file behind.
    unlink(path);
    ASSERT_TRUE(child.exited) << "ended by signal " << child.status;
    EXPECT_EQ(child.report, "good");
    EXPECT_EQ(text.str(), "first\nsecond 2\nthird\nfourth\n");
}

} // namespace
