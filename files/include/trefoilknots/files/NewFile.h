#pragma once

#include <trefoilknots/files/Export.h>

#include <trefoilknots/files/FileResult.h>

namespace trefoil {

// Takes a name for a file of our own: creates an empty regular file under it only when nothing
// has that name yet, in one step, so that two programs never take the same name and nothing
// that exists (a file, a link, a folder, made by anyone) is opened or changed.
class TREFOILKNOTS_FILES_EXPORT NewFile {
public:
    // Success leaves the empty file (mode 0666 & ~umask on POSIX) for the caller to fill, for
    // instance through SafeFileWriter, or to remove. Failures: Arguments (a null or empty
    // path, EINVAL), Open (EEXIST for a name that is taken, ENOENT for a missing folder, EACCES
    // and so on), Close. Paths are UTF-8 on Windows, where device names and names ending in a
    // dot or a space are refused as SafeFileWriter refuses them (DeviceName, NameEnd).
    static FileResult create(const char* path);
};

} // namespace trefoil
