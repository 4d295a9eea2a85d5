#include <trefoilknots/files/SafeFileWriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trefoil {

namespace {

// As many hops as the kernel itself follows before it gives up with ELOOP.
constexpr int MAX_LINK_HOPS = 40;
// A dot and nine random characters: 36^9 names, and short enough for any file system.
constexpr std::size_t MAX_TEMPORARY_NAME = 10;

// Closes on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }
    void reset(int newFd) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = newFd;
    }
    // Closes now and says whether the close succeeded: it can report a deferred write error
    // (full disk, network file systems).
    bool close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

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

// Follows symbolic links in the last component until it names something else or nothing.
// Links inside the folder part need no care: the folder is opened through them.
bool followLinks(std::string& path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true; // what is not there, or not reachable, is the open's business
        }
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return false; // gone or changed while we looked
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : splitPath(path).folder + "/" + target;
    }
    errno = ELOOP;
    return false;
}

bool writeAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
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

bool mayNotWrite(int error) {
    return error == EACCES || error == EPERM;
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
    // Returns false with errno EACCES or EPERM when the folder does not let us create files.
    bool create(mode_t mode) {
        file.reset(::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file.get() >= 0) {
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return false; // the file system has O_TMPFILE, and it refused
        }
        visibleName = firstFreeName(name, [&](const std::string& candidate) {
            file.reset(::openat(folderFd, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            return file.get() >= 0;
        });
        return !visibleName.empty();
    }

    // Gives it the old file's owner (where permitted) and mode; the owner goes first, since a
    // change of owner clears the set-user-ID and set-group-ID bits.
    bool copyAttributes(const struct stat& old) {
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(file.get(), uid_t(-1), old.st_gid) != 0) {
            // Neither owner nor group may be given away: the new file stays ours.
        }
        return ::fchmod(file.get(), old.st_mode & 07777) == 0;
    }

    bool write(const unsigned char* bytes, std::size_t size) {
        // Flushed before it takes the target's name, so that a crash of the machine cannot
        // leave an empty file where the old one was.
        return writeAll(file.get(), bytes, size) && ::fsync(file.get()) == 0;
    }

    // Puts the new file in the target's place. A new target is linked directly, so that no
    // temporary name is ever seen; an existing one is replaced by a rename, which cannot take
    // a file descriptor, so an unnamed file gets a short temporary name first.
    bool publish(bool targetExists) {
        if (visibleName.empty()) {
            if (!targetExists && linkUnder(name)) {
                return file.close();
            }
            if (!targetExists && errno != EEXIST) {
                return false;
            }
            visibleName = firstFreeName(
                name, [&](const std::string& candidate) { return linkUnder(candidate); });
            if (visibleName.empty()) {
                return false;
            }
        }
        if (!file.close() ||
            ::renameat(folderFd, visibleName.c_str(), folderFd, name.c_str()) != 0) {
            return false;
        }
        visibleName.clear();
        return true;
    }

    // A replacement that did not reach its place leaves nothing behind.
    ~Replacement() {
        if (!visibleName.empty()) {
            const int error = errno;
            ::unlinkat(folderFd, visibleName.c_str(), 0);
            errno = error;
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

    int folderFd;
    std::string name;
    FileDescriptor file;
    std::string visibleName; // set while the new file has a name that is not the target's
};

enum class Outcome { Done, Failed, WriteInPlace };

// existing is null for a new file.
Outcome replace(const Location& where, const struct stat* existing, const unsigned char* bytes,
                std::size_t size) {
    const FileDescriptor folder(::open(where.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return Outcome::Failed;
    }
    Replacement replacement(folder.get(), where.name);
    // A new file gets the usual permissions from the umask; a replacement starts private and
    // takes the old file's mode before anyone can see it under the target's name.
    if (!replacement.create(existing ? 0600 : 0666)) {
        return existing && mayNotWrite(errno) ? Outcome::WriteInPlace : Outcome::Failed;
    }
    if (existing && !replacement.copyAttributes(*existing)) {
        return Outcome::Failed;
    }
    if (!replacement.write(bytes, size)) {
        return Outcome::Failed;
    }
    if (!replacement.publish(existing != nullptr)) {
        // A sticky folder lets us create files but not replace another user's.
        return existing && mayNotWrite(errno) ? Outcome::WriteInPlace : Outcome::Failed;
    }
    return Outcome::Done;
}

bool writeInPlace(FileDescriptor& target, const struct stat& info, const unsigned char* bytes,
                  std::size_t size) {
    // The open did not wait for a FIFO's reader; the writes must wait for it to read.
    const int flags = ::fcntl(target.get(), F_GETFL);
    if (flags < 0 || ::fcntl(target.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return false;
    }
    if (S_ISREG(info.st_mode) && ::ftruncate(target.get(), 0) != 0) {
        return false;
    }
    return writeAll(target.get(), bytes, size) && target.close();
}

} // namespace

bool SafeFileWriter::write(const char* path, const unsigned char* bytes, std::size_t size) {
    if (!path || (!bytes && size > 0)) {
        errno = EINVAL;
        return false;
    }
    std::string resolved = path;
    if (!followLinks(resolved)) {
        return false;
    }
    const Location where = splitPath(resolved);
    if (where.name.empty()) {
        errno = EISDIR;
        return false;
    }

    // Opening for writing is how we learn whether we may write the target, before anything is
    // created: without O_CREAT nothing new appears, without O_TRUNC nothing is lost, and
    // O_NONBLOCK keeps a FIFO without a reader from blocking us.
    FileDescriptor target(
        ::open(resolved.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (target.get() < 0) {
        return errno == ENOENT && replace(where, nullptr, bytes, size) == Outcome::Done;
    }
    struct stat info {};
    if (::fstat(target.get(), &info) != 0) {
        return false;
    }
    if (S_ISREG(info.st_mode) && info.st_nlink == 1) {
        const Outcome outcome = replace(where, &info, bytes, size);
        if (outcome != Outcome::WriteInPlace) {
            return outcome == Outcome::Done;
        }
    }
    return writeInPlace(target, info, bytes, size);
}

} // namespace trefoil
