#include <trefoilknots/app/StandardStreams.h>

#include "StandardDescriptors.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

namespace trefoil {

namespace {

// std::cout's own buffer sets badbit after one failed write, and a bad stream drops every later
// line unwritten. This one hands the text to stdout, which tries every write afresh, and always
// reports success: the log is best effort, so a lost line is not an error worth stopping for.
// Going through stdout keeps the order of lines written with printf and with std::cout.
class BestEffortStdout : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c != traits_type::eof()) {
            std::fputc(c, stdout);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::fwrite(text, 1, static_cast<std::size_t>(count), stdout);
        return count;
    }
    int sync() override {
        std::fflush(stdout);
        return 0;
    }
};

} // namespace

void StandardStreams::prepare() {
    StandardDescriptors::prepare();
    // Never destroyed: std::cout is flushed after every static object is gone.
    static BestEffortStdout* const buffer = new BestEffortStdout;
    std::cout.rdbuf(buffer);
    std::cout.clear();
}

} // namespace trefoil
