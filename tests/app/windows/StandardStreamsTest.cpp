// The Windows counterparts of the POSIX standard streams tests: a child process started with
// some standard handles missing (as by a parent that passes none), and a log whose pipe loses
// its reader. Windows has no fork: the child is a program of its own,
// standard_streams_child.exe, beside this one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Child {
    bool started = false;
    DWORD status = 0;
};

// A pipe end that is certainly neither the null device nor a console: what a shell passes.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    Pipe() {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        CreatePipe(&read, &write, &inheritable, 1 << 16);
    }
    ~Pipe() {
        CloseHandle(read);
        CloseHandle(write);
    }
};

// Runs the child with the three standard handles given (null: missing) and waits for it.
Child runChild(const std::string& mode, const fs::path& file, HANDLE in, HANDLE out, HANDLE err) {
    const fs::path program = fs::current_path() / "standard_streams_child.exe";
    std::wstring command = L"\"" + program.wstring() + L"\" " +
                           std::wstring(mode.begin(), mode.end()) + L" \"" + file.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    Child child;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "CreateProcessW: error " << GetLastError();
        return child;
    }
    child.started = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0 &&
                    GetExitCodeProcess(process.hProcess, &child.status);
    if (!child.started) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return child;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch file of this process's own: tests run side by side.
fs::path scratchFile(const std::string& name) {
    return fs::current_path() /
           ("standard-streams-" + std::to_string(GetCurrentProcessId()) + "-" + name + ".txt");
}

TEST(StandardStreams, MissingHandlesAreOpenedOnNulAndPassedOnesKept) {
    const std::set<int> missingSets[] = {{}, {0}, {1}, {2}, {0, 2}, {1, 2}, {0, 1, 2}};
    for (const std::set<int>& missing : missingSets) {
        std::string name;
        for (int fd : missing) {
            name += std::to_string(fd) + " ";
        }
        SCOPED_TRACE("missing: " + name);
        Pipe input;
        Pipe output;
        Pipe error;
        const HANDLE passed[3] = {input.read, output.write, error.write};
        HANDLE handles[3];
        for (int fd = 0; fd < 3; ++fd) {
            handles[fd] = missing.count(fd) ? nullptr : passed[fd];
        }
        const fs::path file = scratchFile("report");
        const Child child = runChild("report", file, handles[0], handles[1], handles[2]);
        const std::string report = contents(file);
        fs::remove(file);
        ASSERT_TRUE(child.started);
        ASSERT_EQ(child.status, 0u);
        std::string expected;
        for (int fd = 0; fd < 3; ++fd) {
            expected += std::to_string(fd);
            if (missing.count(fd)) {
                expected += fd == 0 ? " char read\n" : " char write\n";
            } else {
                expected += " pipe\n";
            }
        }
        expected += "next above 2\n";
        EXPECT_EQ(report, expected);
    }
}

// The log's reader goes away, then standard output leads somewhere that works again: every line
// written from then on arrives, through printf and std::cout alike, in order, and the program
// runs to its end (Windows has no SIGPIPE; the writes fail and are dropped).
TEST(StandardStreams, LinesAfterAFailedWriteAreStillWritten) {
    const fs::path file = scratchFile("lines");
    { std::ofstream create(file); }
    Pipe output;
    const Child child = runChild("lines", file, nullptr, output.write, nullptr);
    const std::string text = contents(file);
    fs::remove(file);
    ASSERT_TRUE(child.started);
    EXPECT_EQ(child.status, 0u) << "4: std::cout went bad";
    // Standard output is in text mode, as for every console program on Windows.
    EXPECT_EQ(text, "first\r\nsecond 2\r\nthird\r\nfourth\r\n");
}

} // namespace
