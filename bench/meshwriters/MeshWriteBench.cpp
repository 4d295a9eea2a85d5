// Question: how long does writing meshgen's largest mesh to a file take next to writing as many
// bytes the plainest way, as dd does (1 MiB write calls, then fsync), to the same folder; and
// how much memory does the writing add to that of the mesh?
// The time includes the writer's flush to the disk, as dd's conv=fsync does; the memory is the
// peak resident set the write adds to what the process held with the mesh built (Linux resets
// the peak through /proc/self/clear_refs). Peak memory belongs to a whole process and the
// baseline is a plain loop, so this is a program of its own rather than a Google Benchmark:
//   mesh_write_bench FOLDER [SECTORS SIDES] [--most-extra-mib N]
// builds the flat knot of SECTORS x SIDES quads (by default meshgen's largest, 4000 x 1000),
// writes it in each format, on as many threads as meshgen uses, and the baseline into FOLDER,
// prints one line a format, and removes the files. With --most-extra-mib it fails when a write
// added more than N MiB.
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace trefoil;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// VmRSS or VmHWM of this process, in KiB.
long statusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// What dd bs=1M conv=fsync does: the same count of bytes in 1 MiB writes, then the flush.
double baseline(const std::string& path, unsigned long long bytes) {
    const std::vector<char> block(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    while (bytes > 0) {
        const std::size_t piece = bytes < block.size() ? std::size_t(bytes) : block.size();
        if (::write(fd, block.data(), piece) != static_cast<ssize_t>(piece))
            return -1;
        bytes -= piece;
    }
    ::fsync(fd);
    ::close(fd);
    return seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: mesh_write_bench FOLDER [SECTORS SIDES] [--most-extra-mib N]\n");
        return 2;
    }
    const std::string folder = argv[1];
    int sectors = 4000, sides = 1000;
    long mostExtraMib = -1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--most-extra-mib") == 0 && i + 1 < argc) {
            mostExtraMib = std::atol(argv[++i]);
        } else if (i + 1 < argc) {
            sectors = std::atoi(argv[i]);
            sides = std::atoi(argv[++i]);
        }
    }
    // As meshgen writes.
    MeshWriteOptions options;
    options.threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const TrefoilKnot knot(1.0f, 0.5f, 0.2f, 3, sectors, sides, false, 3, 0);
    const MeshView view = MeshView::of(knot);
    std::printf("flat knot, %d x %d quads: %u vertices, %u triangles, mesh %ld MiB resident\n",
                sectors, sides, view.vertexCount, view.triangleCount(), statusKib("VmRSS:") / 1024);

    const struct {
        MeshFormat format;
        const char* extension;
    } formats[] = {{MeshFormat::Obj, "obj"},
                   {MeshFormat::Ply, "ply"},
                   {MeshFormat::Stl, "stl"},
                   {MeshFormat::Glb, "glb"}};
    int failures = 0;
    for (const auto& f : formats) {
        const std::string path = folder + "/mesh_write_bench." + f.extension;
        const std::string plain = folder + "/mesh_write_bench.baseline";
        ::unlink(path.c_str());
        if (!resetPeak()) {
            std::fprintf(stderr, "cannot reset the peak resident set\n");
            return 1;
        }
        const long before = statusKib("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const MeshResult written = writeMeshFile(path.c_str(), f.format, view, options);
        const double took = seconds(start);
        const long extraKib = statusKib("VmHWM:") - before;
        ::unlink(path.c_str());
        if (!written) {
            std::fprintf(stderr, "%s: %s\n", f.extension, written.message().c_str());
            ++failures;
            continue;
        }
        const double plainTook = baseline(plain, written.count());
        ::unlink(plain.c_str());
        std::printf("%s: %.1f MB in %.2f s, the plain write %.2f s: %.2fx; %.1f MiB added to "
                    "the mesh's\n",
                    f.extension, written.count() / 1e6, took, plainTook, took / plainTook,
                    extraKib / 1024.0);
        if (mostExtraMib >= 0 && extraKib > mostExtraMib * 1024) {
            std::fprintf(stderr, "%s: the write added %.1f MiB, more than %ld\n", f.extension,
                         extraKib / 1024.0, mostExtraMib);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
