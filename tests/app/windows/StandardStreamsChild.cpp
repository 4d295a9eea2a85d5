// The program StandardStreamsTest starts with the standard handles it chooses, since only a new
// process can begin with handles missing. It prepares the streams, then writes what it finds to
// the file named by its second argument (its own standard output may lead nowhere):
//   standard_streams_child report FILE: for each of descriptors 0, 1 and 2, "FD TYPE MODE",
//       TYPE being what the descriptor's handle is (none, disk, char, pipe) and MODE whether it
//       reads or writes; then "next above 2" when a file opened next gets a descriptor above 2;
//   standard_streams_child lines FILE: writes with standard output on a pipe without a reader,
//       then with it on FILE itself, and reports whether std::cout is still good.
#include <trefoilknots/app/StandardStreams.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <string>
#include <windows.h>

using namespace trefoil;

namespace {

std::string typeOf(int fd) {
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2) {
        return "none";
    }
    switch (GetFileType(reinterpret_cast<HANDLE>(handle))) {
    case FILE_TYPE_DISK:
        return "disk";
    case FILE_TYPE_CHAR:
        return "char";
    case FILE_TYPE_PIPE:
        return "pipe";
    default:
        return "unknown";
    }
}

// Reading the null device gives an end of file, writing it takes every byte; a descriptor
// opened for the other direction refuses.
std::string modeOf(int fd) {
    char byte = 0;
    if (fd == 0) {
        return _read(fd, &byte, 1) == 0 ? "read" : "not read";
    }
    return _write(fd, "x", 1) == 1 ? "write" : "not write";
}

int report(const char* file) {
    StandardStreams::prepare();
    std::string text;
    for (int fd = 0; fd <= 2; ++fd) {
        const std::string type = typeOf(fd);
        // A pipe end is what the test passed: its mode is the test's business, not ours.
        text += std::to_string(fd);
        text += ' ';
        text += type;
        if (type == "char") {
            text += ' ';
            text += modeOf(fd);
        }
        text += '\n';
    }
    const int next = _open("NUL", _O_RDONLY);
    text += next > 2 ? "next above 2\n" : "next " + std::to_string(next) + "\n";
    FILE* out = std::fopen(file, "wb");
    if (!out) {
        return 2;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fclose(out) == 0 ? 0 : 3;
}

int lines(const char* file) {
    StandardStreams::prepare();
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
        return 2;
    }
    CloseHandle(readEnd);
    const int pipeFd = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY);
    _dup2(pipeFd, 1);
    _close(pipeFd);
    std::cout << "lost through cout" << std::endl;
    std::printf("lost through printf\n");
    std::fflush(stdout);

    const int target = _open(file, _O_WRONLY | _O_TRUNC);
    if (target < 0) {
        return 3;
    }
    _dup2(target, 1);
    _close(target);
    std::printf("first\n");
    std::fflush(stdout);
    std::cout << "second " << 2 << std::endl;
    std::printf("third\n");
    std::fflush(stdout);
    std::cout << "fourth" << '\n' << std::flush;
    return std::cout.good() ? 0 : 4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 125;
    }
    const std::string mode = argv[1];
    return mode == "report" ? report(argv[2]) : mode == "lines" ? lines(argv[2]) : 125;
}
