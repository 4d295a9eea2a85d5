#pragma once

#include <trefoilknots/files/FileResult.h>

#include <cstdio>
#include <string>

// For a forked child that checks a file operation: its exit status, 0 when the result is the
// failure expected (step, errno value and its words), otherwise 1 with what it was instead on
// standard error, which the test's output shows.
inline int expectedResult(const trefoil::FileResult& got, trefoil::FileResult::Step step, int error,
                          const std::string& text) {
    if (got.step() == step && got.error() == error && got.errorText() == text) {
        return 0;
    }
    std::fprintf(stderr, "got: %s, %d (%s)\n", trefoil::FileResult::stepName(got.step()),
                 got.error(), got.errorText().c_str());
    return 1;
}
