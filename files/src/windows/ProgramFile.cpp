#include <trefoilknots/files/ProgramFile.h>

#include <string>

#include <windows.h>

namespace trefoil {

std::filesystem::path ProgramFile::path() {
    // The length is only known once it fits: grow until GetModuleFileNameW stops truncating.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name);
        }
        if (name.size() >= 32768) {
            return {};
        }
        name.resize(name.size() * 2);
    }
}

} // namespace trefoil
