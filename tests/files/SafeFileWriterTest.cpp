#include <trefoilknots/files/SafeFileWriter.h>

#include "tests/files/ExpectedResult.h"
#include "tests/image/PngSamples.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = TestFolder::Bytes;

namespace {

// More than a pipe holds, so that a FIFO's reader has to read while the write goes on; less than
// the old contents, so that a file written in place without truncating keeps a tail.
const Bytes NEW_BYTES = PngSamples::noise(200000, 7);
const Bytes OLD_BYTES(300000, 'o');

constexpr auto entries = &TestFolder::entries;
constexpr auto readFile = &TestFolder::readFile;
constexpr auto writeFile = &TestFolder::writeFile;

// Which of the two a file holds, in words that keep a failure's message short.
std::string contents(const Bytes& bytes) {
    if (bytes == NEW_BYTES) {
        return "the new bytes";
    }
    if (bytes == OLD_BYTES) {
        return "the old bytes";
    }
    return std::to_string(bytes.size()) + " other bytes";
}

// Follows links; all zero for a missing file.
struct stat statOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

struct stat lstatOf(const fs::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

struct Owner {
    uid_t uid;
    gid_t gid;
};

Owner ourselves() {
    return {::geteuid(), ::getegid()};
}

// The unprivileged writer of the tests that run as root (nobody, nogroup), so that keeping an
// owner shows, and that user can own the files it is meant to be able to write. Ourselves
// when the tests already run unprivileged.
Owner unprivilegedUser() {
    if (::geteuid() != 0) {
        return ourselves();
    }
    const passwd* user = ::getpwnam("nobody");
    const group* nogroup = ::getgrnam("nogroup");
    if (!user) {
        ADD_FAILURE() << "no user nobody";
        return ourselves();
    }
    return {user->pw_uid, nogroup ? nogroup->gr_gid : user->pw_gid};
}

void makeFile(const fs::path& path, mode_t mode, Owner owner) {
    writeFile(path, OLD_BYTES);
    // The owner first: a change of owner clears the set-ID bits.
    ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// Reads a FIFO while another process writes it. The FIFO is opened before the writer starts,
// without waiting, so that the writer finds a reader; it is drained until the writer is known
// to be done.
class FifoReader {
public:
    ~FifoReader() { finish(); }

    void start(const fs::path& path) {
        finish();
        received.clear();
        done = false;
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        thread = std::thread([this] {
            unsigned char chunk[65536];
            for (;;) {
                const ssize_t got = ::read(fd, chunk, sizeof chunk);
                if (got > 0) {
                    received.insert(received.end(), chunk, chunk + got);
                } else if (done) {
                    return; // nothing buffered, and nobody will write again
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }

    // Call once the writer has ended.
    Bytes finish() {
        done = true;
        if (thread.joinable()) {
            thread.join();
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        return received;
    }

private:
    int fd = -1;
    std::atomic<bool> done{true};
    Bytes received;
    std::thread thread;
};

// A file of `old` bytes named file.png, the one name it has; the path to write.
fs::path oneLink(const fs::path& dir, const Bytes& old) {
    writeFile(dir / "file.png", old);
    return dir / "file.png";
}

// A file of `old` bytes under two names, a.png and b.png; the path to write is a.png.
fs::path twoLinks(const fs::path& dir, const Bytes& old) {
    writeFile(dir / "a.png", old);
    fs::create_hard_link(dir / "a.png", dir / "b.png");
    return dir / "a.png";
}

class SafeFileWriterTest : public testing::Test {
protected:
    TestFolder scratch{"writer_test"};
    const fs::path& folder = scratch.path();
};

struct TargetCase {
    const char* what;
    bool unprivileged; // the writer runs as an unprivileged user
    // Makes what the row needs in its own folder and returns the path to write.
    std::function<fs::path(const fs::path& dir)> make;
    bool written;                          // what write returns
    std::vector<std::string> entriesAfter; // what the row's folder holds afterwards
    // Checks beyond the entries and a regular target's contents (the new bytes when written,
    // the old ones when refused). before is the target as it was (all zero if missing).
    std::function<void(const fs::path& dir, const struct stat& before)> check;
};

} // namespace

// Every row runs in a child with umask 027, once as the file system is (with unnamed files) and
// once with O_TMPFILE refused, so that the named-temporary way is held to the same outcome.
TEST_F(SafeFileWriterTest, SaveTargets) {
    const Owner self = ourselves();
    const Owner other = unprivilegedUser();
    const std::string longName(250, 'n');
    FifoReader reader;
    const auto noCheck = [](const fs::path&, const struct stat&) {};
    const auto sameInode = [](const fs::path& path, const struct stat& before) {
        EXPECT_EQ(statOf(path).st_ino, before.st_ino) << path << " was replaced";
    };
    const auto modeAndOwner = [](const fs::path& path, mode_t mode, Owner owner) {
        const struct stat info = statOf(path);
        EXPECT_EQ(info.st_mode & 07777, mode) << path;
        EXPECT_EQ(info.st_uid, owner.uid) << path;
        EXPECT_EQ(info.st_gid, owner.gid) << path;
    };

    const TargetCase cases[] = {
        {"a new file gets 0666 less the umask",
         false,
         [](const fs::path& dir) { return dir / "new.png"; },
         true,
         {"new.png"},
         [&](const fs::path& dir, const struct stat&) {
             modeAndOwner(dir / "new.png", 0640, self);
         }},
        {"a symlink: its target is written and the link stays",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / "real.png", 0640, self);
             fs::create_symlink("real.png", dir / "link.png");
             return dir / "link.png";
         },
         true,
         {"link.png", "real.png"},
         [&](const fs::path& dir, const struct stat&) {
             EXPECT_EQ(fs::read_symlink(dir / "link.png"), "real.png");
             EXPECT_EQ(contents(readFile(dir / "real.png")), "the new bytes");
             modeAndOwner(dir / "real.png", 0640, self);
         }},
        // Each relative link is read from its own folder, not from where the writer runs.
        {"a chain of relative links through a subfolder",
         false,
         [&](const fs::path& dir) {
             fs::create_directory(dir / "sub");
             makeFile(dir / "sub" / "real.png", 0644, self);
             fs::create_symlink("real.png", dir / "sub" / "next.png");
             fs::create_symlink("sub/next.png", dir / "link.png");
             return dir / "link.png";
         },
         true,
         {"link.png", "sub"},
         [](const fs::path& dir, const struct stat&) {
             EXPECT_EQ(entries(dir / "sub"), (std::vector<std::string>{"next.png", "real.png"}));
             EXPECT_EQ(fs::read_symlink(dir / "link.png"), "sub/next.png");
             EXPECT_EQ(fs::read_symlink(dir / "sub" / "next.png"), "real.png");
             EXPECT_EQ(contents(readFile(dir / "sub" / "real.png")), "the new bytes");
         }},
        {"a dangling symlink gets its target made",
         false,
         [](const fs::path& dir) {
             fs::create_symlink("made.png", dir / "link.png");
             return dir / "link.png";
         },
         true,
         {"link.png", "made.png"},
         [](const fs::path& dir, const struct stat&) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
             EXPECT_EQ(contents(readFile(dir / "made.png")), "the new bytes");
         }},
        {"a 0600 file keeps its mode and owner",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / "private.png", 0600, other);
             return dir / "private.png";
         },
         true,
         {"private.png"},
         [&](const fs::path& dir, const struct stat&) {
             modeAndOwner(dir / "private.png", 0600, other);
         }},
        {"an executable file keeps its mode",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / "run.png", 0751, self);
             return dir / "run.png";
         },
         true,
         {"run.png"},
         [&](const fs::path& dir, const struct stat&) {
             modeAndOwner(dir / "run.png", 0751, self);
         }},
        // Giving a file its owner clears its set-ID bits, so the mode must come after.
        {"another user's set-ID file keeps its set-ID bits and owner",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / "setid.png", 06755, other);
             return dir / "setid.png";
         },
         true,
         {"setid.png"},
         [&](const fs::path& dir, const struct stat&) {
             modeAndOwner(dir / "setid.png", 06755, other);
         }},
        {"one of two hard links: both names stay one file",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / "a.png", 0644, self);
             fs::create_hard_link(dir / "a.png", dir / "b.png");
             return dir / "a.png";
         },
         true,
         {"a.png", "b.png"},
         [&](const fs::path& dir, const struct stat& before) {
             sameInode(dir / "a.png", before);
             sameInode(dir / "b.png", before);
             EXPECT_EQ(contents(readFile(dir / "b.png")), "the new bytes");
         }},
        {"a FIFO with a reader: the reader gets the bytes",
         false,
         [&](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
             reader.start(dir / "pipe.png");
             return dir / "pipe.png";
         },
         true,
         {"pipe.png"},
         [&](const fs::path& dir, const struct stat&) {
             EXPECT_EQ(contents(reader.finish()), "the new bytes");
             EXPECT_TRUE(S_ISFIFO(lstatOf(dir / "pipe.png").st_mode));
         }},
        {"a FIFO without a reader is refused at once",
         false,
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
             return dir / "pipe.png";
         },
         false,
         {"pipe.png"},
         [](const fs::path& dir, const struct stat&) {
             EXPECT_TRUE(S_ISFIFO(lstatOf(dir / "pipe.png").st_mode));
         }},
        // Root may make a null device of its own, so that a fault replaces that one and never
        // the system's; others may only reach the system's, which they cannot replace.
        {"a character device is written, not replaced",
         false,
         [](const fs::path& dir) {
             const fs::path node = dir / "null";
             if (::geteuid() == 0) {
                 EXPECT_EQ(::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             } else {
                 fs::create_symlink("/dev/null", node);
             }
             return node;
         },
         true,
         {"null"},
         [](const fs::path& dir, const struct stat&) {
             const struct stat info = statOf(dir / "null");
             EXPECT_TRUE(S_ISCHR(info.st_mode));
             EXPECT_EQ(info.st_rdev, makedev(1, 3));
         }},
        {"a new file with a 250-character name",
         false,
         [&](const fs::path& dir) { return dir / longName; },
         true,
         {longName},
         noCheck},
        {"an existing file with a 250-character name",
         false,
         [&](const fs::path& dir) {
             makeFile(dir / longName, 0644, self);
             return dir / longName;
         },
         true,
         {longName},
         noCheck},
        {"a writable file in a read-only folder is written in place",
         true,
         [&](const fs::path& dir) {
             makeFile(dir / "file.png", 0644, other);
             fs::permissions(dir, fs::perms(0555));
             return dir / "file.png";
         },
         true,
         {"file.png"},
         [&](const fs::path& dir, const struct stat& before) {
             sameInode(dir / "file.png", before);
             modeAndOwner(dir / "file.png", 0644, other);
         }},
        {"a file we may not write, in a folder we may, is refused",
         true,
         [&](const fs::path& dir) {
             makeFile(dir / "theirs.png", 0444, self);
             fs::permissions(dir, fs::perms(0777));
             return dir / "theirs.png";
         },
         false,
         {"theirs.png"},
         [&](const fs::path& dir, const struct stat& before) {
             sameInode(dir / "theirs.png", before);
             modeAndOwner(dir / "theirs.png", 0444, self);
         }},
        // A sticky folder lets the writer create files but not rename over another user's.
        {"another user's writable file in a sticky folder keeps its owner",
         true,
         [&](const fs::path& dir) {
             makeFile(dir / "shared.png", 0666, self);
             fs::permissions(dir, fs::perms(01777));
             return dir / "shared.png";
         },
         true,
         {"shared.png"},
         [&](const fs::path& dir, const struct stat&) {
             modeAndOwner(dir / "shared.png", 0666, self);
         }},
        {"a folder is refused",
         false,
         [](const fs::path& dir) {
             fs::create_directory(dir / "taken.png");
             return dir / "taken.png";
         },
         false,
         {"taken.png"},
         [](const fs::path& dir, const struct stat&) {
             EXPECT_TRUE(fs::is_empty(dir / "taken.png"));
         }},
        {"a missing folder is refused",
         false,
         [](const fs::path& dir) { return dir / "missing" / "new.png"; },
         false,
         {},
         noCheck},
    };

    for (const bool withoutUnnamedFiles : {false, true}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const TargetCase& c = cases[i];
            SCOPED_TRACE(std::string(c.what) +
                         (withoutUnnamedFiles ? ", without unnamed files" : ""));
            const fs::path dir =
                folder / ((withoutUnnamedFiles ? "named_" : "unnamed_") + std::to_string(i));
            fs::create_directory(dir);
            fs::permissions(dir, fs::perms(0755));
            const fs::path target = c.make(dir);
            const struct stat before = statOf(target);

            ChildProcess::Options options;
            options.unprivileged = c.unprivileged;
            options.withoutUnnamedFiles = withoutUnnamedFiles;
            const ChildProcess::Result result = ChildProcess::run(
                [&] {
                    ::umask(027);
                    return SafeFileWriter::write(target.c_str(), NEW_BYTES.data(), NEW_BYTES.size())
                                   .ok()
                               ? 0
                               : 1;
                },
                options);
            EXPECT_FALSE(result.timedOut) << "the write hung";
            EXPECT_TRUE(result.exitedWith(c.written ? 0 : 1)) << "wait status " << result.status;

            EXPECT_EQ(entries(dir), c.entriesAfter);
            if (S_ISREG(statOf(target).st_mode)) {
                EXPECT_EQ(contents(readFile(target)),
                          c.written ? "the new bytes" : "the old bytes");
            }
            c.check(dir, before);
        }
    }
}

TEST_F(SafeFileWriterTest, ArgumentsThatNameNothing) {
    using Step = FileResult::Step;
    const Bytes byte{1};
    const FileResult noName = SafeFileWriter::write(nullptr, byte.data(), byte.size());
    EXPECT_FALSE(noName);
    EXPECT_EQ(noName.step(), Step::Arguments);
    EXPECT_EQ(noName.error(), EINVAL);
    const FileResult noBytes = SafeFileWriter::write((folder / "x").c_str(), nullptr, 1);
    EXPECT_FALSE(noBytes);
    EXPECT_EQ(noBytes.step(), Step::Arguments);
    EXPECT_EQ(noBytes.error(), EINVAL);
    const FileResult slash = SafeFileWriter::write((folder.string() + "/").c_str(), byte.data(), 1);
    EXPECT_FALSE(slash);
    EXPECT_EQ(slash.step(), Step::Arguments);
    EXPECT_EQ(slash.errorText(), "Is a directory");
    EXPECT_TRUE(entries(folder).empty());
    // Nothing to write is still a file.
    EXPECT_TRUE(SafeFileWriter::write((folder / "empty").c_str(), nullptr, 0));
    EXPECT_EQ(entries(folder), std::vector<std::string>{"empty"});
    EXPECT_EQ(fs::file_size(folder / "empty"), 0u);
}

// Each failure says which step failed and why, in the system's words.
TEST_F(SafeFileWriterTest, FailuresNameTheStepAndTheReason) {
    using Step = FileResult::Step;
    const struct {
        const char* what;
        bool unprivileged;
        std::function<fs::path(const fs::path& dir)> make;
        Step step;
        int error;
        const char* text;
    } cases[] = {
        {"a missing folder", false, [](const fs::path& dir) { return dir / "missing" / "x.png"; },
         Step::OpenFolder, ENOENT, "No such file or directory"},
        {"a folder", false,
         [](const fs::path& dir) {
             fs::create_directory(dir / "taken.png");
             return dir / "taken.png";
         },
         Step::Open, EISDIR, "Is a directory"},
        {"a FIFO without a reader", false,
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
             return dir / "pipe.png";
         },
         Step::Open, ENXIO, "No such device or address"},
        {"a link to itself", false,
         [](const fs::path& dir) {
             fs::create_symlink("loop.png", dir / "loop.png");
             return dir / "loop.png";
         },
         Step::FollowLinks, ELOOP, "Too many levels of symbolic links"},
        {"a file we may not write", true,
         [](const fs::path& dir) {
             writeFile(dir / "theirs.png", OLD_BYTES);
             fs::permissions(dir / "theirs.png", fs::perms(0444));
             return dir / "theirs.png";
         },
         Step::Open, EACCES, "Permission denied"},
        {"a new file in a folder we may not write", true,
         [](const fs::path& dir) {
             fs::permissions(dir, fs::perms(0555));
             return dir / "new.png";
         },
         Step::CreateTemporary, EACCES, "Permission denied"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path dir = folder / std::to_string(i);
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms(0755));
        const fs::path target = c.make(dir);
        const std::vector<std::string> before = entries(dir);
        ChildProcess::Options options;
        options.unprivileged = c.unprivileged;
        const ChildProcess::Result result = ChildProcess::run(
            [&] {
                return expectedResult(
                    SafeFileWriter::write(target.c_str(), NEW_BYTES.data(), NEW_BYTES.size()),
                    c.step, c.error, c.text);
            },
            options);
        EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
        EXPECT_EQ(entries(dir), before);
    }
}

// The system's bound on a FIFO's buffer, which the writer that does not wait grows it to.
std::size_t mostPipeSize() {
    std::ifstream limit("/proc/sys/fs/pipe-max-size");
    std::size_t most = 0;
    limit >> most;
    return most;
}

// Everything queued in a FIFO's buffer, read without waiting.
Bytes drain(int fd) {
    Bytes got;
    unsigned char chunk[65536];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) {
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

// A FIFO whose reader has it open and never reads, as a program stopped or busy elsewhere: a
// writer that does not wait must neither block nor hand the reader part of a file. It fills
// the buffer (grown for it) when the whole file fits beside what is queued, and refuses before
// any byte when it does not; a writer that waits for the reader, as meshgen does, writes more
// than any buffer holds to a reader that reads. Each write runs on a thread of its own that the
// test waits for with a deadline: one that blocks is reported, then let go by draining the FIFO.
TEST_F(SafeFileWriterTest, FifoWritesWaitForTheReaderOnlyWhenAsked) {
    using Step = FileResult::Step;
    using Waiting = SafeFileWriter::Waiting;
    const std::size_t most = mostPipeSize();
    ASSERT_GT(most, NEW_BYTES.size());
    const Bytes tooLarge = PngSamples::noise(most + 1, 3);
    const Bytes fitsOnlyAlone = PngSamples::noise(most - NEW_BYTES.size() + 1, 5);
    const struct {
        const char* what;
        Waiting waiting;
        bool readerReads;
        std::vector<const Bytes*> writes; // one after another into the same FIFO
        Step lastStep;                    // of the last write; the earlier ones succeed
        Bytes received;                   // what the reader finds in the end
    } cases[] = {
        {"a reader that never reads, a file the buffer can hold",
         Waiting::Never,
         false,
         {&NEW_BYTES},
         Step::None,
         NEW_BYTES},
        {"a reader that never reads, a file larger than any buffer",
         Waiting::Never,
         false,
         {&tooLarge},
         Step::Wait,
         {}},
        {"a reader that never reads, a second file that does not fit beside the first",
         Waiting::Never,
         false,
         {&NEW_BYTES, &fitsOnlyAlone},
         Step::Wait,
         NEW_BYTES},
        {"a reader that reads, waited for",
         Waiting::ForReader,
         true,
         {&tooLarge},
         Step::None,
         tooLarge},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.what);
        const fs::path pipe = folder / ("pipe" + std::to_string(i));
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        FifoReader reader;
        int idle = -1;
        if (c.readerReads) {
            reader.start(pipe);
        } else {
            idle = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(idle, 0);
        }
        FileResult last;
        for (std::size_t w = 0; w < c.writes.size(); ++w) {
            const Bytes& bytes = *c.writes[w];
            std::future<FileResult> writer = std::async(std::launch::async, [&] {
                return SafeFileWriter::write(pipe.c_str(), bytes.data(), bytes.size(), c.waiting);
            });
            const bool finished =
                writer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
            EXPECT_TRUE(finished) << "write " << w << " blocked";
            while (!finished &&
                   writer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
                drain(idle);
            }
            last = writer.get();
            if (w + 1 < c.writes.size()) {
                EXPECT_TRUE(last) << "write " << w << ": " << last.errorText();
            }
        }
        EXPECT_EQ(last.step(), c.lastStep) << FileResult::stepName(last.step());
        if (c.lastStep == Step::Wait) {
            EXPECT_EQ(last.error(), EAGAIN);
            EXPECT_EQ(last.errorText(), "The FIFO or device did not take the bytes at once");
        }
        const Bytes received = c.readerReads ? reader.finish() : drain(idle);
        EXPECT_EQ(received.size(), c.received.size());
        EXPECT_TRUE(received == c.received);
        if (idle >= 0) {
            ::close(idle);
        }
    }
}

// Over the file-size limit (`ulimit -f`), with SIGXFSZ ignored as the programs do: every kind of
// target refuses the write with "File too large", keeps its old bytes, and nothing stays beside
// it, also where the new file needs a name from the start. A file written in place stands for one
// on a full disk: its reservation fails before any old byte is overwritten.
TEST_F(SafeFileWriterTest, FileSizeLimit) {
    using Step = FileResult::Step;
    constexpr rlim_t LIMIT = 100000; // below NEW_BYTES
    const Bytes shortOld{'o', 'l', 'd'};
    const Owner other = unprivilegedUser();
    const struct {
        const char* what;
        bool unprivileged;
        std::function<fs::path(const fs::path& dir)> make;
        Step step;
        Bytes old; // empty for no file
        std::vector<std::string> entriesAfter;
    } cases[] = {
        {"a new file",
         false,
         [](const fs::path& dir) { return dir / "new.png"; },
         Step::Write,
         {},
         {}},
        {"a file with one link, replaced",
         false,
         [&](const fs::path& dir) { return oneLink(dir, shortOld); },
         Step::Write,
         shortOld,
         {"file.png"}},
        // The kernel refuses the reservation itself: the file would grow past the limit.
        {"one of two hard links, smaller than the new bytes",
         false,
         [&](const fs::path& dir) { return twoLinks(dir, shortOld); },
         Step::Reserve,
         shortOld,
         {"a.png", "b.png"}},
        // Already past the limit: the kernel would take the bytes below it and refuse the rest.
        {"one of two hard links, larger than the limit",
         false,
         [&](const fs::path& dir) { return twoLinks(dir, OLD_BYTES); },
         Step::Reserve,
         OLD_BYTES,
         {"a.png", "b.png"}},
        {"a writable file in a read-only folder",
         true,
         [&](const fs::path& dir) {
             makeFile(dir / "file.png", 0644, other);
             writeFile(dir / "file.png", shortOld);
             fs::permissions(dir, fs::perms(0555));
             return dir / "file.png";
         },
         Step::Reserve,
         shortOld,
         {"file.png"}},
    };
    for (const bool withoutUnnamedFiles : {false, true}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(std::string(c.what) +
                         (withoutUnnamedFiles ? ", without unnamed files" : ""));
            const fs::path dir =
                folder / ((withoutUnnamedFiles ? "named_" : "unnamed_") + std::to_string(i));
            fs::create_directory(dir);
            fs::permissions(dir, fs::perms(0755));
            const fs::path target = c.make(dir);
            const struct stat before = statOf(target);

            ChildProcess::Options options;
            options.unprivileged = c.unprivileged;
            options.withoutUnnamedFiles = withoutUnnamedFiles;
            const ChildProcess::Result result = ChildProcess::run(
                [&] {
                    SafeFileWriter::ignoreFileSizeSignal();
                    const rlimit small{LIMIT, LIMIT};
                    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
                        return ChildProcess::SETUP_FAILED;
                    }
                    return expectedResult(
                        SafeFileWriter::write(target.c_str(), NEW_BYTES.data(), NEW_BYTES.size()),
                        c.step, EFBIG, "File too large");
                },
                options);
            EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
            EXPECT_EQ(entries(dir), c.entriesAfter);
            if (!c.old.empty()) {
                EXPECT_TRUE(readFile(target) == c.old)
                    << "the old file now holds " << contents(readFile(target));
                EXPECT_EQ(statOf(target).st_ino, before.st_ino);
            }
        }
    }
}

// On a real full disk (a small tmpfs): a new file or a replacement fails writing its bytes, one
// of two hard links fails reserving them before any old byte changes, and each leaves the old
// bytes whole and nothing beside them; a hard link that already holds more than the new bytes
// needs no new blocks and is written. Named temporaries are held to the same outcome.
TEST_F(SafeFileWriterTest, FullDisk) {
    using Step = FileResult::Step;
    constexpr std::size_t DISK = 1 << 20, LEFT = 64 * 1024; // LEFT below NEW_BYTES
    const Bytes shortOld{'o', 'l', 'd'};
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& dir)> make;
        Step step; // None: written
        Bytes old; // empty for no file
        std::vector<std::string> entriesAfter;
    } cases[] = {
        {"a new file", [](const fs::path& dir) { return dir / "new.png"; }, Step::Write, {}, {}},
        {"a file with one link, replaced",
         [&](const fs::path& dir) { return oneLink(dir, shortOld); },
         Step::Write,
         shortOld,
         {"file.png"}},
        {"one of two hard links, smaller than the new bytes",
         [&](const fs::path& dir) { return twoLinks(dir, shortOld); },
         Step::Reserve,
         shortOld,
         {"a.png", "b.png"}},
        {"one of two hard links, larger than the new bytes",
         [&](const fs::path& dir) { return twoLinks(dir, OLD_BYTES); },
         Step::None,
         OLD_BYTES,
         {"a.png", "b.png"}},
    };
    for (const bool withoutUnnamedFiles : {false, true}) {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(std::string(c.what) +
                         (withoutUnnamedFiles ? ", without unnamed files" : ""));
            const fs::path disk =
                folder / ("disk_" + std::to_string(withoutUnnamedFiles) + "_" + std::to_string(i));
            ChildProcess::Options options;
            options.withoutUnnamedFiles = withoutUnnamedFiles;
            const ChildProcess::Result result = ChildProcess::run(
                [&] {
                    if (!FullDisk::mount(disk, DISK)) {
                        return FullDisk::CANNOT_MOUNT;
                    }
                    const fs::path dir = disk / "dir";
                    fs::create_directory(dir);
                    const fs::path target = c.make(dir);
                    const struct stat before = statOf(target);
                    if (!FullDisk::fill(disk / "filler", LEFT)) {
                        return ChildProcess::SETUP_FAILED;
                    }
                    const FileResult got =
                        SafeFileWriter::write(target.c_str(), NEW_BYTES.data(), NEW_BYTES.size());
                    int status =
                        c.step == Step::None
                            ? (got ? 0 : expectedResult(got, Step::None, 0, ""))
                            : expectedResult(got, c.step, ENOSPC, "No space left on device");
                    const Bytes want = c.step == Step::None ? NEW_BYTES : c.old;
                    for (const std::string& name : c.entriesAfter) {
                        if (readFile(dir / name) != want) {
                            std::fprintf(stderr, "%s holds %s\n", name.c_str(),
                                         contents(readFile(dir / name)).c_str());
                            status = 1;
                        }
                    }
                    if (entries(dir) != c.entriesAfter) {
                        std::fprintf(stderr, "the folder holds %zu entries\n", entries(dir).size());
                        status = 1;
                    }
                    if (!c.old.empty() && statOf(target).st_ino != before.st_ino) {
                        std::fprintf(stderr, "the target was replaced\n");
                        status = 1;
                    }
                    return status;
                },
                options);
            ASSERT_FALSE(result.exitedWith(FullDisk::CANNOT_MOUNT))
                << "no full disk to write to: a small tmpfs could not be mounted (the reason is "
                   "above); this test needs root or CAP_SYS_ADMIN";
            EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
        }
    }
}
