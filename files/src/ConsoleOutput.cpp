#include <trefoilknots/files/ConsoleOutput.h>

namespace trefoil {

void ConsoleOutput::useUtf8() {
    // Terminals take UTF-8 as the locale has it; the bytes go out unchanged.
}

} // namespace trefoil
