#pragma once

namespace trefoil {

// Whether the program may start threads of its own. The browser build has none: without
// shared memory, which needs headers a plain static site does not send, a thread never starts
// and whoever waits for it waits for ever. One implementation per platform.
bool backgroundThreadsRun();

} // namespace trefoil
