#pragma once

// The consumer's own shared library: every check of the installed libraries, run in FOLDER
// (which must exist and be writable). Writes a line per failure to standard error and returns
// their number.
int runChecks(const char* folder);
