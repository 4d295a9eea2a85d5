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
    if (3ull * count > UINT32_MAX) {
        ADD_FAILURE() << count << " triangles: more corners than this check can number";
        return stl;
    }
    // Corners sorted by their bits, so that equal positions become one number: a sort rather
    // than a map, for the meshes of millions of triangles. Each corner as two numbers, x and y,
    // then z and the corner's index, which only breaks ties.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> corners(3ull * count);
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        std::uint32_t bits[3];
        std::memcpy(bits, &bytes[84 + 50 * (corner / 3) + 12 + 12 * (corner % 3)], 12);
        corners[corner] = {(std::uint64_t)bits[0] << 32 | bits[1],
                           (std::uint64_t)bits[2] << 32 | corner};
    }
    std::sort(corners.begin(), corners.end());
    stl.triangles.resize(count);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto [xy, zCorner] = corners[i];
        if (i == 0 || xy != corners[i - 1].first || zCorner >> 32 != corners[i - 1].second >> 32) {
            const std::uint32_t bits[3] = {(std::uint32_t)(xy >> 32), (std::uint32_t)xy,
                                           (std::uint32_t)(zCorner >> 32)};
            std::array<float, 3> point;
            std::memcpy(point.data(), bits, 12);
            stl.points.push_back(point);
        }
        const std::size_t corner = (std::uint32_t)zCorner;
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

// Each directed edge once and its reverse once: every edge has exactly two triangles, and they
// traverse it in opposite directions, so their orientations agree. A closed tube is a torus,
// V - E + F = 0: a weld that joined too much or too little would change the count.
void expectClosedSurface(const std::vector<const char*>& args, bool positiveVolume) {
    std::string name;
    for (const char* arg : args)
        name += std::string(arg) + " ";
    SCOPED_TRACE(name);
    const MergedStl stl = exportStl(args);

    // Each directed edge as one number, its two ends in order with its direction in the lowest
    // bit: one sort puts an edge's two traversals side by side.
    std::vector<std::uint64_t> directed;
    directed.reserve(3 * stl.triangles.size());
    unsigned int degenerate = 0;
    for (const auto& t : stl.triangles) {
        degenerate += t[0] == t[1] || t[1] == t[2] || t[2] == t[0];
        for (int k = 0; k < 3; ++k) {
            const std::uint64_t from = t[k], to = t[(k + 1) % 3];
            directed.push_back((std::min(from, to) << 33) | (std::max(from, to) << 1) |
                               (from > to ? 1u : 0u));
        }
    }
    EXPECT_EQ(degenerate, 0u);
    std::sort(directed.begin(), directed.end());
    unsigned int unmatched = 0, repeated = 0;
    for (std::size_t group = 0; group < directed.size();) {
        std::size_t end = group;
        std::size_t ways[2] = {0, 0};
        for (; end < directed.size() && directed[end] >> 1 == directed[group] >> 1; ++end)
            ++ways[directed[end] & 1];
        for (const std::size_t way : {ways[0], ways[1]})
            repeated += way > 1 ? (unsigned int)(way - 1) : 0;
        unmatched += ways[1] == 0 ? (unsigned int)ways[0] : 0;
        unmatched += ways[0] == 0 ? (unsigned int)ways[1] : 0;
        group = end;
    }
    EXPECT_EQ(repeated, 0u);
    EXPECT_EQ(unmatched, 0u);
    const long long edges = (long long)directed.size() / 2;
    EXPECT_EQ((long long)stl.points.size() - edges + (long long)stl.triangles.size(), 0);
    EXPECT_EQ(sixTimesVolume(stl) > 0, positiveVolume);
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
        // Sizes far from 1.
        {{"knot", "--major", "4e17", "--minor", "2e17", "--tube", "1e17"}, true},
        {{"torus", "--major", "3e10", "--minor", "1.5e10", "--flat"}, true},
    };
    for (const auto& c : cases)
        expectClosedSurface(c.args, c.positiveVolume);
}

// Seam copies that differ by more than a distance tolerance could allow for: many sectors with
// few sides. The copies are known by index. Each a test of its own, which the build runs as a
// CTest entry of its own, as they are the longest. WATERTIGHT_SECTORS_DIVISOR is 1 but in the
// sanitizer build, which runs them at a tenth of the sectors: its float results are the
// optimised build's (same library, no contraction on this target), which checks the full
// counts; what it adds, memory and undefined-behaviour checks, sees every path at either size.
const std::string manySectors = std::to_string(400000 / WATERTIGHT_SECTORS_DIVISOR);
const std::string manyFlatSectors = std::to_string(200000 / WATERTIGHT_SECTORS_DIVISOR);

TEST(WatertightLargeTest, ManySectorsThreeSides) {
    expectClosedSurface({"knot", "--sectors", manySectors.c_str(), "--sides", "3"}, true);
}

TEST(WatertightLargeTest, ManyFlatSectorsEighteenSides) {
    expectClosedSurface({"knot", "--flat", "--sectors", manyFlatSectors.c_str(), "--sides", "18"},
                        true);
}

} // namespace
