// The file-size limit (`ulimit -f`) as the programs that write meet it: each ignores SIGXFSZ, so
// a write over the limit fails with the reason in words and status 1 instead of killing the
// program, and leaves the old file as it was and nothing beside it, also where the file system
// has no unnamed files and the new file is written under a temporary name. Png::save, a library
// call, keeps its own text and reports the reason beside it.
#include <trefoilknots/files/SafeFileWriter.h>
#include <trefoilknots/image/Png.h>

#include "tests/image/PngSamples.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = TestFolder::Bytes;

namespace {

const Bytes OLD_BYTES{'o', 'l', 'd'};

class FileSizeLimitTest : public testing::Test {
protected:
    TestFolder scratch{"size_limit_test"};
    const fs::path& folder = scratch.path();
};

// Sets the limit in the child; SIGXFSZ back to its default, so that only a program that ignores
// it itself survives.
bool limitFileSize(rlim_t bytes) {
    const rlimit small{bytes, bytes};
    std::signal(SIGXFSZ, SIG_DFL);
    return ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

struct ProgramRun {
    ChildProcess::Result result;
    std::string errors; // what it wrote to standard error
};

// Runs a program under the limit, its standard error into a file outside the target's folder.
ProgramRun runLimited(const std::vector<std::string>& command, rlim_t limit,
                      bool withoutUnnamedFiles, const fs::path& errorFile) {
    ChildProcess::Options options;
    options.withoutUnnamedFiles = withoutUnnamedFiles;
    options.timeout = std::chrono::seconds(60);
    const ChildProcess::Result result = ChildProcess::run(
        [&] {
            const int errors = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int nothing = ::open("/dev/null", O_WRONLY);
            if (errors < 0 || nothing < 0 || ::dup2(errors, 2) < 0 || ::dup2(nothing, 1) < 0 ||
                !limitFileSize(limit)) {
                return ChildProcess::SETUP_FAILED;
            }
            std::vector<char*> argv;
            for (const std::string& word : command) {
                argv.push_back(const_cast<char*>(word.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            return 127;
        },
        options);
    const Bytes errors = TestFolder::readFile(errorFile);
    return {result, std::string(errors.begin(), errors.end())};
}

} // namespace

TEST_F(FileSizeLimitTest, ProgramsThatWriteSayWhy) {
    using Words = std::vector<std::string>;
    const struct {
        const char* what;
        const char* targetName;
        std::function<Words(const std::string& target)> command;
        rlim_t limit; // below what the program writes
        std::function<std::string(const std::string& target)> message;
    } programs[] = {
        // The default knot's STL is 324,084 bytes.
        {"meshgen", "knot.stl",
         [](const std::string& target) {
             return Words{MESHGEN_PROGRAM, "knot", "-o", target};
         },
         100000,
         [](const std::string& target) {
             return "meshgen: cannot write '" + target + "': File too large\n";
         }},
        // A 512 x 256 grid is some tens of kilobytes.
        {"make_grid", "grid.png",
         [](const std::string& target) {
             return Words{MAKE_GRID_PROGRAM, target, "512", "256"};
         },
         1024,
         [](const std::string&) {
             return std::string(MAKE_GRID_PROGRAM) +
                    ": Failed to write the PNG file. (File too large)\n";
         }},
    };
    const fs::path errorFile = folder / "stderr.txt";
    const fs::path dir = folder / "out";
    for (const auto& program : programs) {
        for (const bool withoutUnnamedFiles : {false, true}) {
            for (const bool existing : {false, true}) {
                SCOPED_TRACE(std::string(program.what) + (existing ? ", over a file" : ", new") +
                             (withoutUnnamedFiles ? ", without unnamed files" : ""));
                fs::remove_all(dir);
                fs::create_directory(dir);
                const fs::path target = dir / program.targetName;
                if (existing) {
                    TestFolder::writeFile(target, OLD_BYTES);
                }
                const ProgramRun run = runLimited(program.command(target.string()), program.limit,
                                                  withoutUnnamedFiles, errorFile);
                EXPECT_TRUE(run.result.exitedWith(1))
                    << "wait status " << run.result.status << " (SIGXFSZ is " << SIGXFSZ << ")";
                EXPECT_EQ(run.errors, program.message(target.string()));
                EXPECT_EQ(TestFolder::entries(dir), existing ? Words{program.targetName} : Words{});
                if (existing) {
                    EXPECT_EQ(TestFolder::readFile(target), OLD_BYTES);
                }
            }
        }
    }
}

// Png::save under the limit, in a process that ignores SIGXFSZ as the programs do.
TEST_F(FileSizeLimitTest, PngSaveKeepsItsTextAndGivesTheReason) {
    const Bytes noise = PngSamples::noise(64 * 64 * 4, 1); // about 16 KB encoded
    for (const bool withoutUnnamedFiles : {false, true}) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(std::string(existing ? "over a file" : "new") +
                         (withoutUnnamedFiles ? ", without unnamed files" : ""));
            const fs::path dir =
                folder / (std::to_string(withoutUnnamedFiles) + "_" + std::to_string(existing));
            fs::create_directory(dir);
            const fs::path target = dir / "image.png";
            if (existing) {
                TestFolder::writeFile(target, OLD_BYTES);
            }
            ChildProcess::Options options;
            options.withoutUnnamedFiles = withoutUnnamedFiles;
            const ChildProcess::Result result = ChildProcess::run(
                [&] {
                    if (!limitFileSize(1000)) {
                        return ChildProcess::SETUP_FAILED;
                    }
                    SafeFileWriter::ignoreFileSizeSignal();
                    Png png;
                    const bool saved = png.save(target.c_str(), 64, 64, 4, noise.data());
                    return !saved && png.getErrorMessage() == "Failed to write the PNG file." &&
                                   png.getFileError() == "File too large"
                               ? 0
                               : 1;
                },
                options);
            EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
            EXPECT_EQ(TestFolder::entries(dir), existing ? std::vector<std::string>{"image.png"}
                                                         : std::vector<std::string>{});
            if (existing) {
                EXPECT_EQ(TestFolder::readFile(target), OLD_BYTES);
            }
        }
    }
}
