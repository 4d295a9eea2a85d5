#pragma once

#include <trefoilknots/files/Export.h>

#include <filesystem>

namespace trefoil {

// The file of the running program, for finding what is installed beside it.
class TREFOILKNOTS_FILES_EXPORT ProgramFile {
public:
    // Its absolute path, links resolved where the system resolves them (/proc/self/exe on
    // Linux, GetModuleFileNameW on Windows); empty when the system cannot say.
    [[nodiscard]] static std::filesystem::path path();
};

} // namespace trefoil
