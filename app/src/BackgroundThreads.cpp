/*
 * The answer for a platform where threads can start.
 */
#include "BackgroundThreads.h"

namespace trefoil {

bool backgroundThreadsRun() {
    return true;
}

} // namespace trefoil
