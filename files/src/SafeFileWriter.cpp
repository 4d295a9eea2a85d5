#include <trefoilknots/files/SafeFileWriter.h>

#include <trefoilknots/files/FileDescriptor.h>

#include "MemoryBytes.h"
#include "ProducedLength.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trefoil {

namespace {

// As many hops as the kernel itself follows before it gives up with ELOOP.
constexpr int MAX_LINK_HOPS = 40;
// A dot and nine random characters: 36^9 names, and short enough for any file system.
constexpr std::size_t MAX_TEMPORARY_NAME = 10;

struct Location {
    std::string folder; // never empty: "." for a bare name
    std::string name;   // the last component
};

Location splitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

using Step = FileResult::Step;

// Follows symbolic links in the last component until it names something else or nothing.
// Links inside the folder part need no care: the folder is opened through them.
// Returns 0 or the errno value of the failure.
int followLinks(std::string& path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return 0; // what is not there, or not reachable, is the open's business
        }
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return errno; // gone meanwhile
        }
        if (static_cast<std::size_t>(length) >= target.size()) {
            return EAGAIN; // changed while we looked
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : splitPath(path).folder + "/" + target;
    }
    return ELOOP;
}

// Returns 0 or the errno value of the failed write.
int writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return 0;
}

// Writes what it is given to a descriptor as it comes, keeping the first failure.
class DescriptorSink : public ByteSink {
public:
    explicit DescriptorSink(int fd) : descriptor(fd) {}

    bool put(const unsigned char* bytes, std::size_t size) override {
        if (const int failure = writeAll(descriptor, bytes, size)) {
            error = failure;
            return false;
        }
        written += size;
        return true;
    }

    int error = 0;
    std::uint64_t written = 0;

private:
    int descriptor;
};

// Runs the producer into the descriptor. A producer that stops without a failed write fails
// on its own account: Produce, ECANCELED.
FileResult produceInto(int fd, const ByteProducer& content, std::uint64_t& written) {
    DescriptorSink sink(fd);
    const bool complete = content.produce(sink);
    written = sink.written;
    if (sink.error != 0) {
        return {Step::Write, sink.error};
    }
    if (!complete) {
        return {Step::Produce, ECANCELED};
    }
    return {};
}

// Names only have to differ from what is in the folder (every use fails rather than replace an
// existing name), so a cheap mix of the process, the time and a counter is enough.
std::string temporaryName(std::size_t length) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t state =
        (std::uint64_t(::getpid()) << 32) ^
        std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (counter++ * 0x9E3779B97F4A7C15ull);
    state ^= state >> 31;
    state *= 0xBF58476D1CE4E5B9ull;
    state ^= state >> 29;
    const char* const alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = length > 1 ? "." : "";
    while (name.size() < length) {
        name += alphabet[state % 36];
        state /= 36;
    }
    return name;
}

// Offers temporary names beside `name` to `use` until one is free. use returns false with errno
// EEXIST for a name that is taken; any other failure ends the search.
template <typename Use> std::string firstFreeName(const std::string& name, Use use) {
    // Never longer than the target's name, which we know the file system takes.
    const std::size_t length = std::min(MAX_TEMPORARY_NAME, name.size());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = temporaryName(length);
        if (candidate == name) {
            continue;
        }
        if (use(candidate)) {
            return candidate;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

class Replacement {
public:
    Replacement(int folderFd, const std::string& name) : folderFd(folderFd), name(name) {}

    // Creates the new file, without a name where the file system allows it.
    // Fails with EACCES or EPERM when the folder does not let us create files.
    FileResult create(mode_t mode) {
        file.reset(::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file.valid()) {
            return {};
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return {Step::CreateTemporary, errno}; // the file system has O_TMPFILE, and it refused
        }
        visibleName = firstFreeName(name, [&](const std::string& candidate) {
            file.reset(::openat(folderFd, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            return file.valid();
        });
        if (visibleName.empty()) {
            return {Step::CreateTemporary, errno};
        }
        return {};
    }

    // Gives it the old file's owner (where permitted) and mode; the owner goes first, since a
    // change of owner clears the set-user-ID and set-group-ID bits.
    FileResult copyAttributes(const struct stat& old) {
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(file.get(), uid_t(-1), old.st_gid) != 0) {
            // Neither owner nor group may be given away: the new file stays ours.
        }
        if (::fchmod(file.get(), old.st_mode & 07777) != 0) {
            return {Step::CopyAttributes, errno};
        }
        return {};
    }

    FileResult write(const ByteProducer& content) {
        std::uint64_t written = 0;
        if (const FileResult produced = produceInto(file.get(), content, written); !produced) {
            return produced;
        }
        // Flushed before it takes the target's name, so that a crash of the machine cannot
        // leave an empty file where the old one was.
        if (::fsync(file.get()) != 0) {
            return {Step::Flush, errno};
        }
        return {};
    }

    // Puts the new file in the target's place. A new target is linked directly, so that no
    // temporary name is ever seen; an existing one is replaced by a rename, which cannot take
    // a file descriptor, so an unnamed file gets a short temporary name first.
    FileResult publish(bool targetExists) {
        if (visibleName.empty()) {
            if (!targetExists && linkUnder(name)) {
                return closeFile();
            }
            if (!targetExists && errno != EEXIST) {
                return {Step::Publish, errno};
            }
            visibleName = firstFreeName(
                name, [&](const std::string& candidate) { return linkUnder(candidate); });
            if (visibleName.empty()) {
                return {Step::Publish, errno};
            }
        }
        if (const FileResult closed = closeFile(); !closed) {
            return closed;
        }
        if (::renameat(folderFd, visibleName.c_str(), folderFd, name.c_str()) != 0) {
            return {Step::Publish, errno};
        }
        visibleName.clear();
        return {};
    }

    // A replacement that did not reach its place leaves nothing behind.
    ~Replacement() {
        if (!visibleName.empty()) {
            ::unlinkat(folderFd, visibleName.c_str(), 0);
        }
    }

private:
    bool linkUnder(const std::string& linkName) {
        // Linking by descriptor needs a privilege; linking through /proc does not.
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (::linkat(AT_FDCWD, self.c_str(), folderFd, linkName.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        return errno == ENOENT &&
               ::linkat(file.get(), "", folderFd, linkName.c_str(), AT_EMPTY_PATH) == 0;
    }

    FileResult closeFile() {
        if (const int error = file.close()) {
            return {Step::Close, error};
        }
        return {};
    }

    int folderFd;
    std::string name;
    FileDescriptor file;
    std::string visibleName; // set while the new file has a name that is not the target's
};

// A replacement that may not be made here: the caller writes the target in place instead.
bool refusedHere(const FileResult& result) {
    return result.error() == EACCES || result.error() == EPERM;
}

struct Replaced {
    FileResult result;
    bool writeInPlace; // the folder let us neither create nor replace: result is that refusal
};

// existing is null for a new file.
Replaced replace(const Location& where, const struct stat* existing, const ByteProducer& content) {
    const FileDescriptor folder(::open(where.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) {
        return {{Step::OpenFolder, errno}, false};
    }
    Replacement replacement(folder.get(), where.name);
    // A new file gets the usual permissions from the umask; a replacement starts private and
    // takes the old file's mode before anyone can see it under the target's name.
    if (const FileResult created = replacement.create(existing ? 0600 : 0666); !created) {
        return {created, existing && refusedHere(created)};
    }
    if (existing) {
        if (const FileResult copied = replacement.copyAttributes(*existing); !copied) {
            return {copied, false};
        }
    }
    if (const FileResult written = replacement.write(content); !written) {
        return {written, false};
    }
    const FileResult published = replacement.publish(existing != nullptr);
    // A sticky folder lets us create files but not replace another user's.
    return {published,
            existing && !published && published.step() == Step::Publish && refusedHere(published)};
}

// The whole new size is the file's before any old byte changes, so that a full disk or the
// process's file-size limit refuses the write while the file is still as it was.
FileResult reserve(int fd, const struct stat& info, std::uint64_t size) {
    rlimit limit{};
    const bool overLimit = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                           limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
    // The kernel checks the limit only where a file grows: one already at least as large as
    // the new bytes would take those below the limit and refuse the rest.
    if (overLimit && static_cast<unsigned long long>(info.st_size) >= size) {
        return {Step::Reserve, EFBIG};
    }
    if (size == 0) {
        return {}; // fallocate refuses an empty range
    }
    // fallocate rather than posix_fallocate: where the file system cannot reserve, the C
    // library's stand-in reads the file, which fails on our write-only descriptor. Such a file
    // system is written as before, without the reservation.
    if (::fallocate(fd, 0, 0, static_cast<off_t>(size)) != 0) {
        const int error = errno;
        if (error == EOPNOTSUPP || error == ENOSYS) {
            // Nothing reserved, so the kernel checked no limit either.
            return overLimit ? FileResult(Step::Reserve, EFBIG) : FileResult();
        }
        // A file system may have grown the file by what it could allocate before it ran out:
        // zeros past the old end, which go again.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_size > info.st_size) {
            if (::ftruncate(fd, info.st_size) != 0) {
                // The old bytes are unchanged; only zeros past them stay.
            }
        }
        return {Step::Reserve, error};
    }
    return {};
}

// The most a FIFO's buffer may be grown to by anyone, root included: the system's own bound.
long mostPipeSize() {
    long most = 1 << 20; // the kernel's default, should /proc not tell
    if (FILE* limit = std::fopen("/proc/sys/fs/pipe-max-size", "re")) {
        long value = 0;
        if (std::fscanf(limit, "%ld", &value) == 1 && value > 0) {
            most = value;
        }
        std::fclose(limit);
    }
    return most;
}

// A FIFO that is not waited for must hold the whole file in its buffer, beside what is queued
// there already: grown to fit where the system allows, refused (Wait, EAGAIN) before any byte
// is written where it does not, so that the reader never gets part of a file.
FileResult makeRoom(int fd, std::uint64_t size) {
    int queued = 0;
    const long capacity = ::fcntl(fd, F_GETPIPE_SZ);
    if (capacity < 0 || ::ioctl(fd, FIONREAD, &queued) != 0) {
        return {Step::Wait, errno};
    }
    const std::uint64_t needed = std::uint64_t(queued) + size;
    if (needed <= std::uint64_t(capacity)) {
        return {};
    }
    if (needed > std::uint64_t(mostPipeSize()) ||
        ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(needed)) < static_cast<long>(needed)) {
        return {Step::Wait, EAGAIN};
    }
    return {};
}

FileResult writeInPlace(FileDescriptor& target, const struct stat& info,
                        const ByteProducer& content, SafeFileWriter::Waiting waiting) {
    if (waiting == SafeFileWriter::Waiting::ForReader) {
        // The open did not wait for a FIFO's reader; the writes must wait for it to read.
        const int flags = ::fcntl(target.get(), F_GETFL);
        if (flags < 0 || ::fcntl(target.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
            return {Step::Open, errno};
        }
    }
    const bool regular = S_ISREG(info.st_mode);
    // A regular file's reservation and a FIFO's room need the length first.
    if (regular || (S_ISFIFO(info.st_mode) && waiting == SafeFileWriter::Waiting::Never)) {
        std::uint64_t size = 0;
        if (const FileResult counted = producedLength(content, size); !counted) {
            return counted;
        }
        const FileResult ready =
            regular ? reserve(target.get(), info, size) : makeRoom(target.get(), size);
        if (!ready) {
            return ready;
        }
    }
    std::uint64_t written = 0;
    if (const FileResult produced = produceInto(target.get(), content, written); !produced) {
        // Still non-blocking when not waiting: a device that takes no more now (or a FIFO
        // filled meanwhile by another writer) is not waited for.
        if (produced.step() == Step::Write && produced.error() == EAGAIN) {
            return {Step::Wait, EAGAIN};
        }
        return produced;
    }
    // Cut only now: truncating first would free the blocks just reserved.
    if (regular && ::ftruncate(target.get(), static_cast<off_t>(written)) != 0) {
        return {Step::Truncate, errno};
    }
    if (const int error = target.close()) {
        return {Step::Close, error};
    }
    return {};
}

} // namespace

FileResult SafeFileWriter::write(const char* path, const unsigned char* bytes, std::size_t size,
                                 Waiting waiting) {
    if (!bytes && size > 0) {
        return {Step::Arguments, EINVAL};
    }
    return write(path, MemoryBytes(bytes, size), waiting);
}

FileResult SafeFileWriter::write(const char* path, const ByteProducer& content, Waiting waiting) {
    if (!path) {
        return {Step::Arguments, EINVAL};
    }
    std::string resolved = path;
    if (const int error = followLinks(resolved)) {
        return {Step::FollowLinks, error};
    }
    const Location where = splitPath(resolved);
    if (where.name.empty()) {
        return {Step::Arguments, EISDIR};
    }

    // Opening for writing is how we learn whether we may write the target, before anything is
    // created: without O_CREAT nothing new appears, without O_TRUNC nothing is lost, and
    // O_NONBLOCK keeps a FIFO without a reader from blocking us.
    FileDescriptor target(
        ::open(resolved.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!target.valid()) {
        if (errno != ENOENT) {
            return {Step::Open, errno};
        }
        return replace(where, nullptr, content).result;
    }
    struct stat info {};
    if (::fstat(target.get(), &info) != 0) {
        return {Step::Inspect, errno};
    }
    if (S_ISREG(info.st_mode) && info.st_nlink == 1) {
        const Replaced replaced = replace(where, &info, content);
        if (!replaced.writeInPlace) {
            return replaced.result;
        }
    }
    return writeInPlace(target, info, content, waiting);
}

void SafeFileWriter::ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace trefoil
