/*
 * Tells callers that background threads do not run on the web.
 */
#include "../BackgroundThreads.h"

namespace trefoil {

bool backgroundThreadsRun() {
    return false;
}

} // namespace trefoil
