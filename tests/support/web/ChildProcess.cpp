// The browser build's tests run in one node process that cannot fork: every child "fails to
// set up", so a case that needs one fails rather than passing without its check. Those cases
// are left out of the browser build's test list (tests/*/CMakeLists.txt, listed in the README).
#include "tests/support/ChildProcess.h"

bool ChildProcess::Result::exitedWith(int code) const {
    return !timedOut && status == code;
}

bool ChildProcess::Result::killedBy(int /*signal*/) const {
    return false;
}

ChildProcess::Result ChildProcess::run(const std::function<int()>& /*body*/,
                                       const Options& /*options*/) {
    return {false, SETUP_FAILED};
}
