#include "WindowsFileName.h"

#include <array>

namespace trefoil {

namespace {

using Step = FileResult::Step;

wchar_t upper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

bool sameLetters(const std::wstring& text, const wchar_t* name) {
    std::size_t i = 0;
    for (; name[i] != L'\0'; ++i) {
        if (i >= text.size() || upper(text[i]) != name[i]) {
            return false;
        }
    }
    return i == text.size();
}

// COM and LPT take one digit; Windows counts the superscripts 1, 2 and 3 among them.
bool isPortDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

bool isDeviceName(const std::wstring& base) {
    static constexpr std::array<const wchar_t*, 6> plain = {L"CON", L"PRN",    L"AUX",
                                                            L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* name : plain) {
        if (sameLetters(base, name)) {
            return true;
        }
    }
    return base.size() == 4 && isPortDigit(base[3]) &&
           (sameLetters(base.substr(0, 3), L"COM") || sameLetters(base.substr(0, 3), L"LPT"));
}

} // namespace

FileResult WindowsFileName::check(const std::wstring& path) {
    if (path.rfind(L"\\\\.\\", 0) == 0 || path.rfind(L"\\\\?\\", 0) == 0) {
        return FileResult();
    }
    // The file's own name: after the last separator, or after a drive ("C:nul.stl").
    std::size_t start = path.find_last_of(L"\\/");
    start = start == std::wstring::npos ? 0 : start + 1;
    if (start == 0 && path.size() >= 2 && path[1] == L':') {
        start = 2;
    }
    const std::wstring name = path.substr(start);
    if (name.empty() || name == L"." || name == L"..") {
        return FileResult();
    }
    if (name.back() == L'.' || name.back() == L' ') {
        return FileResult(Step::NameEnd, 0);
    }
    // What Windows compares with the devices: the name before its first dot (or a stream's
    // colon), without the spaces before that.
    std::wstring base = name.substr(0, name.find_first_of(L".:"));
    base.erase(base.find_last_not_of(L' ') + 1);
    return isDeviceName(base) ? FileResult(Step::DeviceName, 0) : FileResult();
}

} // namespace trefoil
