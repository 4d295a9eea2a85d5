#include <trefoilknots/files/RegularFileReader.h>

#include <trefoilknots/files/FileDescriptor.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trefoil {

RegularFileReader::Contents RegularFileReader::read(const char* path, std::size_t maxSize) {
    using Step = FileResult::Step;
    Contents contents;
    const auto fail = [&contents](Step step, int error) {
        contents.result = FileResult(step, error);
        contents.bytes.reset();
        contents.size = 0;
        return std::move(contents);
    };
    if (!path) {
        return fail(Step::Arguments, EINVAL);
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const FileDescriptor file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        return fail(Step::Open, errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return fail(Step::Inspect, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return fail(Step::NotRegular, 0);
    }
    if (static_cast<unsigned long long>(info.st_size) > maxSize) {
        return fail(Step::TooLarge, EFBIG);
    }
    const std::size_t expected = static_cast<std::size_t>(info.st_size);
    // Left uninitialised: every byte kept is overwritten by the read, and zeroing hundreds of
    // megabytes first would cost as much again.
    if (expected > 0) {
        contents.bytes = std::unique_ptr<unsigned char[]>(new unsigned char[expected]);
    }
    while (contents.size < expected) {
        const ssize_t got =
            ::read(file.get(), contents.bytes.get() + contents.size, expected - contents.size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(Step::Read, errno);
        }
        if (got == 0) {
            break;
        }
        contents.size += static_cast<std::size_t>(got);
    }
    return contents;
}

} // namespace trefoil
