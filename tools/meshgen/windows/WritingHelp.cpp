/*
 * Holds the Windows wording as a single string literal with static lifetime, which sorts targets
 * into those replaced whole, those written in place and those refused.
 */
#include "meshgen/WritingHelp.h"

namespace trefoil {

const char* writingFileHelp() {
    // Backslashes are doubled for the compiler, so the path prints as C:\Users\you\knot.stl. Cases
    // start two spaces in and their continuation lines four.
    return "Writing FILE (a path such as C:\\Users\\you\\knot.stl, or a name in the current\n"
           "folder; any characters, and longer than 260 where Windows allows long paths):\n"
           "  a new file, or a file with one name, is replaced whole or not at all: the mesh\n"
           "    goes to a new file beside it, which then takes its place, so a failure (a full\n"
           "    disk, the file open in another program) leaves the old file, and nothing else;\n"
           "  a file with more than one hard link is written in place, keeping its links: it\n"
           "    first grows to the new size, so a full disk fails before any old byte changes,\n"
           "    but a later failure leaves it partly written;\n"
           "  a read-only file is refused, and so are the names Windows keeps for devices\n"
           "    (CON, PRN, AUX, NUL, COM0-9, LPT0-9, with any extension, in any folder) and\n"
           "    names ending in a dot or a space.\n";
}

} // namespace trefoil
