#include "../StartupNotice.h"

namespace trefoil {

void StartupNotice::show(const std::string& /*text*/) {
    // A program started from a desktop's menu logs to the session's journal, where the line
    // already is.
}

} // namespace trefoil
