#include "meshgen/CommandLine.h"
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace trefoil;

namespace {

// The STL meshgen writes for the given arguments, read back as a slicer would: corners with
// equal positions (bit for bit) become one vertex.
struct MergedStl {
    std::vector<std::array<float, 3>> points;
    std::vector<std::array<unsigned int, 3>> triangles;
};

MergedStl exportStl(std::vector<const char*> args) {
    args.insert(args.begin(), "meshgen");
    args.push_back("-o");
    args.push_back("mesh.stl");
    MergedStl stl;
    const CommandLine command = CommandLine::parse((int)args.size(), args.data());
    if (!command.error.empty()) {
        ADD_FAILURE() << command.error;
        return stl;
    }
    const CommandLine::Mesh mesh(command);
    std::vector<unsigned char> bytes;
    if (const MeshResult encoded = encodeMesh(command.format, mesh.view(), {}, bytes); !encoded) {
        ADD_FAILURE() << encoded.message();
        return stl;
    }

    std::uint32_t count = 0;
    if (bytes.size() >= 84)
        std::memcpy(&count, &bytes[80], 4);
    // Read no further than the file holds.
    if (bytes.size() != 84u + 50ull * count) {
        ADD_FAILURE() << bytes.size() << " bytes for " << count << " triangles";
        return stl;
    }
    // Corners sorted by their bits, so that equal positions become one number: a sort rather
    // than a map, for the meshes of millions of triangles.
    std::vector<std::pair<std::array<std::uint32_t, 3>, std::size_t>> corners(3ull * count);
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        std::memcpy(corners[corner].first.data(),
                    &bytes[84 + 50 * (corner / 3) + 12 + 12 * (corner % 3)], 12);
        corners[corner].second = corner;
    }
    std::sort(corners.begin(), corners.end());
    stl.triangles.resize(count);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i == 0 || corners[i].first != corners[i - 1].first) {
            std::array<float, 3> point;
            std::memcpy(point.data(), corners[i].first.data(), 12);
            stl.points.push_back(point);
        }
        const std::size_t corner = corners[i].second;
        stl.triangles[corner / 3][corner % 3] = (unsigned int)stl.points.size() - 1;
    }
    return stl;
}

// Six times the signed volume enclosed, by the divergence theorem: positive when the triangles
// wind counter-clockwise seen from outside.
double sixTimesVolume(const MergedStl& stl) {
    double sum = 0;
    for (const auto& t : stl.triangles) {
        const auto &a = stl.points[t[0]], &b = stl.points[t[1]], &c = stl.points[t[2]];
        sum += (double)a[0] * ((double)b[1] * c[2] - (double)b[2] * c[1]) -
               (double)a[1] * ((double)b[0] * c[2] - (double)b[2] * c[0]) +
               (double)a[2] * ((double)b[0] * c[1] - (double)b[1] * c[0]);
    }
    return sum;
}

TEST(WatertightTest, StlIsAClosedConsistentlyOrientedSurface) {
    const struct {
        std::vector<const char*> args;
        bool positiveVolume;
    } cases[] = {
        {{"knot"}, true},
        {{"knot", "--flat", "--sectors", "60", "--sides", "6"}, true},
        {{"knot", "--transform"}, true},
        {{"knot", "--leaves", "2", "--sides", "3", "--sectors", "18"}, true},
        {{"knot", "--leaves", "7", "--sectors", "400", "--up", "x", "--flat"}, true},
        {{"knot", "--up", "y", "--tube", "0.05", "--major", "3", "--minor", "0.1"}, true},
        {{"knot", "--inside-out"}, false},
        {{"torus"}, true},
        {{"torus", "--flat", "--sectors", "5", "--sides", "3", "--up", "y"}, true},
        // Seam copies that differ by more than a distance tolerance could allow for: many
        // sectors with few sides, and sizes far from 1. The copies are known by index.
        {{"knot", "--sectors", "400000", "--sides", "3"}, true},
        {{"knot", "--flat", "--sectors", "200000", "--sides", "18"}, true},
        {{"knot", "--major", "4e17", "--minor", "2e17", "--tube", "1e17"}, true},
        {{"torus", "--major", "3e10", "--minor", "1.5e10", "--flat"}, true},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const char* arg : c.args)
            name += std::string(arg) + " ";
        SCOPED_TRACE(name);
        const MergedStl stl = exportStl(c.args);

        // Each directed edge once and its reverse once: every edge has exactly two triangles,
        // and they traverse it in opposite directions, so their orientations agree.
        std::vector<std::pair<unsigned int, unsigned int>> directed;
        directed.reserve(3 * stl.triangles.size());
        unsigned int degenerate = 0;
        for (const auto& t : stl.triangles) {
            degenerate += t[0] == t[1] || t[1] == t[2] || t[2] == t[0];
            for (int k = 0; k < 3; ++k)
                directed.emplace_back(t[k], t[(k + 1) % 3]);
        }
        EXPECT_EQ(degenerate, 0u);
        std::sort(directed.begin(), directed.end());
        unsigned int unmatched = 0, repeated = 0;
        for (std::size_t i = 0; i < directed.size(); ++i) {
            const auto& [from, to] = directed[i];
            repeated += i > 0 && directed[i - 1] == directed[i];
            unmatched += !std::binary_search(directed.begin(), directed.end(), std::pair{to, from});
        }
        EXPECT_EQ(repeated, 0u);
        EXPECT_EQ(unmatched, 0u);
        // A closed tube is a torus: V - E + F = 0. A weld that joined too much or too little
        // would change the count.
        const long long edges = (long long)directed.size() / 2;
        EXPECT_EQ((long long)stl.points.size() - edges + (long long)stl.triangles.size(), 0);
        EXPECT_EQ(sixTimesVolume(stl) > 0, c.positiveVolume);
    }
}

} // namespace
