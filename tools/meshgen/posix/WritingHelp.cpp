/*
 * Holds the POSIX wording as one string literal, so the pointer stays valid for the whole run and
 * the caller frees nothing.
 */
#include "meshgen/WritingHelp.h"

namespace trefoil {

const char* writingFileHelp() {
    // The pieces join into one string: each needs its own \n, or two help lines run together.
    return "Writing FILE (a symbolic link is followed, and its target written):\n"
           "  a new file, or a regular file with one link in a folder meshgen may write, is\n"
           "    replaced whole or not at all: a failure leaves the old file, and nothing else;\n"
           "  a file with more than one hard link, or in a folder meshgen may not write, is\n"
           "    written in place, keeping its links: its whole size is reserved first, so a\n"
           "    full disk or a file-size limit fails before any old byte changes, but a later\n"
           "    failure (an I/O error, a kill) leaves it partly written;\n"
           "  a device or a FIFO is written as it is.\n";
}

} // namespace trefoil
