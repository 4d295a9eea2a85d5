#include <trefoilknots/files/NewFile.h>

#include <trefoilknots/files/FileDescriptor.h>

#include <cerrno>

#include <fcntl.h>

namespace trefoil {

FileResult NewFile::create(const char* path) {
    using Step = FileResult::Step;
    if (!path || !*path) {
        return FileResult(Step::Arguments, EINVAL);
    }
    // O_EXCL takes the name or fails, and with O_CREAT it never follows a link.
    FileDescriptor file(::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.valid()) {
        return FileResult(Step::Open, errno);
    }
    const int error = file.close();
    return error ? FileResult(Step::Close, error) : FileResult();
}

} // namespace trefoil
