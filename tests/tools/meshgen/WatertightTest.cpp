#include "meshgen/CommandLine.h"
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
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
    const std::vector<unsigned char> bytes = encode(command.format, mesh.view(), mesh.name());

    std::map<std::array<std::uint32_t, 3>, unsigned int> numbers;
    std::uint32_t count = 0;
    if (bytes.size() >= 84)
        std::memcpy(&count, &bytes[80], 4);
    // Read no further than the file holds.
    if (bytes.size() != 84u + 50ull * count) {
        ADD_FAILURE() << bytes.size() << " bytes for " << count << " triangles";
        return stl;
    }
    for (std::uint32_t t = 0; t < count; ++t) {
        std::array<unsigned int, 3> triangle;
        for (int k = 0; k < 3; ++k) {
            std::array<std::uint32_t, 3> bits;
            std::memcpy(bits.data(), &bytes[84 + 50 * t + 12 + 12 * k], 12);
            const auto [where, added] = numbers.emplace(bits, (unsigned int)stl.points.size());
            if (added) {
                std::array<float, 3> point;
                std::memcpy(point.data(), bits.data(), 12);
                stl.points.push_back(point);
            }
            triangle[k] = where->second;
        }
        stl.triangles.push_back(triangle);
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
    };
    for (const auto& c : cases) {
        std::string name;
        for (const char* arg : c.args)
            name += std::string(arg) + " ";
        SCOPED_TRACE(name);
        const MergedStl stl = exportStl(c.args);

        // Each directed edge once and its reverse once: every edge has exactly two triangles,
        // and they traverse it in opposite directions, so their orientations agree.
        std::map<std::pair<unsigned int, unsigned int>, int> directed;
        unsigned int degenerate = 0;
        for (const auto& t : stl.triangles) {
            degenerate += t[0] == t[1] || t[1] == t[2] || t[2] == t[0];
            for (int k = 0; k < 3; ++k)
                ++directed[{t[k], t[(k + 1) % 3]}];
        }
        EXPECT_EQ(degenerate, 0u);
        unsigned int unmatched = 0, repeated = 0;
        for (const auto& [edge, uses] : directed) {
            repeated += uses != 1;
            unmatched += !directed.count({edge.second, edge.first});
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
