#pragma once

#include <filesystem>
#include <string>

// Test helpers for the Windows file tests: our API takes UTF-8, std::filesystem holds UTF-16.
namespace windows_files {

inline std::filesystem::path fromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace windows_files
