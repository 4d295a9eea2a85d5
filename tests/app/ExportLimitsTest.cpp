// The Export tab's message where the disk or the process's file-size limit stops a write: over one
// of two hard links it names the reservation, over anything else the write, and the old bytes
// stay in both names.
#include <trefoilknots/app/MeshFileExport.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestFolder.h"
#include <trefoilknots/files/SafeFileWriter.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace trefoil;

namespace fs = std::filesystem;

namespace {

TEST(ExportLimitsTest, TheMessageNamesTheStepThatFailed) {
    TestFolder folder("export-limits");
    const TestFolder::Bytes old{'o', 'l', 'd'};
    const struct {
        bool fullDisk; // otherwise a file-size limit of 100000 bytes
        bool hardLinked;
        const char* said; // after "Could not write PATH: "
    } cases[] = {
        {false, true, "reserve space: File too large"},
        {false, false, "write: File too large"},
        {true, true, "reserve space: No space left on device"},
        {true, false, "write: No space left on device"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The middle knot's STL is 324,084 bytes: past the limit and the disk's free space.
        const fs::path dir = folder.path() / ("case_" + std::to_string(i++));
        const fs::path target = dir / "knot.stl";
        const ChildProcess::Result result = ChildProcess::run(
            [&] {
                if (c.fullDisk && !FullDisk::mount(dir, 1 << 20)) {
                    return FullDisk::CANNOT_MOUNT;
                }
                fs::create_directories(dir);
                TestFolder::writeFile(target, old);
                if (c.hardLinked) {
                    fs::create_hard_link(target, dir / "other.stl");
                }
                if (c.fullDisk && !FullDisk::fill(dir / "filler", 64 * 1024)) {
                    return ChildProcess::SETUP_FAILED;
                }
                SafeFileWriter::ignoreFileSizeSignal();
                const rlimit small{100000, 100000};
                if (!c.fullDisk && ::setrlimit(RLIMIT_FSIZE, &small) != 0) {
                    return ChildProcess::SETUP_FAILED;
                }
                const std::string said =
                    exportMesh(ExportMesh::SmoothKnot, MeshFormat::Stl, target.string());
                int status = 0;
                if (said != "Could not write " + target.string() + ": " + c.said) {
                    std::fprintf(stderr, "said: %s\n", said.c_str());
                    status = 1;
                }
                for (const char* name : {"knot.stl", "other.stl"}) {
                    if (fs::exists(dir / name) && TestFolder::readFile(dir / name) != old) {
                        std::fprintf(stderr, "%s changed\n", name);
                        status = 1;
                    }
                }
                return status;
            },
            {});
        ASSERT_FALSE(result.exitedWith(FullDisk::CANNOT_MOUNT))
            << "no full disk to write to: a small tmpfs could not be mounted (the reason is "
               "above); this test needs root or CAP_SYS_ADMIN";
        EXPECT_TRUE(result.exitedWith(0)) << "wait status " << result.status;
    }
}

} // namespace
