#pragma once

#include <trefoilknots/files/FileResult.h>

#include <string>

namespace trefoil {

// Names a writer must refuse on Windows because the file would not be what the caller named:
// - a device name, whatever the folder, the case or the extension ("aux.stl", "C:\work\NUL.obj",
//   "com1.tar.gz"; spaces before the extension too, "nul .txt"): CON, PRN, AUX, NUL, COM0-9,
//   LPT0-9 (also with the superscript digits 1, 2 and 3, which Windows counts as digits there),
//   CONIN$ and CONOUT$. Opening one opens the device: the bytes go to the null device, a serial
//   port or a printer, and no file appears. DeviceName.
// - a name ending in a dot or a space ("knot.stl."): Windows drops them, so the file would get
//   another name than the one reported. NameEnd.
// Only the last part of the path, the file's own name, is checked; "." and ".." are left to the
// open. Paths in the device namespaces (\\.\COM1, \\?\C:\...) name exactly what they name and
// are not checked: whoever writes one means it.
class WindowsFileName {
public:
    // Success, or DeviceName / NameEnd with error 0. path is UTF-16, separators \ or /.
    static FileResult check(const std::wstring& path);
};

} // namespace trefoil
