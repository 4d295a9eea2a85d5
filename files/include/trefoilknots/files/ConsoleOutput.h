#pragma once

namespace trefoil {

// Our text, file names included, is UTF-8, and so is what the programs print. A terminal takes
// those bytes as they are; a Windows console shows them in its output code page (437 or 850 on
// most systems), which garbles every character beyond ASCII ("KnÃ¶t" for "Knöt").
class ConsoleOutput {
public:
    // Call once from main, before anything is printed. On Windows, when standard output or
    // standard error is a console, sets that console's output code page to UTF-8 for as long
    // as the program runs and puts the old one back at a normal exit (the console, shared with
    // the shell, goes on showing what the shell prints as before). Output to a file or a pipe
    // is not touched: it gets the UTF-8 bytes. A console stream is switched to binary mode and
    // given a buffer (see the .cpp): text printed to it appears when the stream is flushed, as
    // every line the programs print is. Elsewhere nothing is done.
    static void useUtf8();
};

} // namespace trefoil
