/*
 * The error_code overload turns a failed link read into an empty path instead of an exception.
 */
#include <trefoilknots/files/ProgramFile.h>

#include <system_error>

namespace trefoil {

std::filesystem::path ProgramFile::path() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

} // namespace trefoil
