#pragma once

#include <string>

namespace trefoil {

// Shows why the program could not start where a user can read it, beyond the log line. One
// implementation per system (src/posix, src/windows):
// - Windows: a message box, but only when the log is written to a console made for this
//   process alone, as for a double click: that console closes as the process ends, so the log
//   is gone before anyone reads it. Started from a console (cmd, PowerShell), the line stays
//   readable there; with the log redirected to a file or pipe, or no console at all, it is kept
//   where it went; in neither case does a box wait for a click.
// - elsewhere: nothing; the log line is the notice.
// text is UTF-8, one or more lines. Returns once the box is closed.
class StartupNotice {
public:
    static void show(const std::string& text);
};

} // namespace trefoil
