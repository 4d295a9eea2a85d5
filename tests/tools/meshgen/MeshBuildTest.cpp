#include "meshgen/CommandLine.h"

#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/meshwriters/MeshFormat.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

struct Lists {
    std::vector<float> positions, normals, texCoords;
    std::vector<unsigned int> indices;
};

Lists listsOf(const MeshView& view) {
    return {{view.positions, view.positions + 3 * view.vertexCount},
            {view.normals, view.normals + 3 * view.vertexCount},
            {view.texCoords, view.texCoords + 2 * view.vertexCount},
            {view.indices, view.indices + view.indexCount}};
}

template <class Mesh> Lists built(Mesh mesh, bool insideOut) {
    if (insideOut)
        mesh.reverseNormals();
    return listsOf(MeshView::of(mesh));
}

// Every option reaches its own argument of the class: each case gives the parameters values
// that differ from one another and from the defaults, so a swapped or dropped one shows.
TEST(MeshBuildTest, BuildsTheMeshTheCommandLineNames) {
    const struct {
        std::vector<const char*> args;
        std::function<Lists()> expected;
        const char* name;
    } cases[] = {
        {{"knot"},
         [] { return built(TrefoilKnot(1, 0.5f, 0.2f, 3, 180, 18, true, 3, 0), false); },
         "trefoil knot"},
        {{"knot", "--major", "2", "--minor", "0.7", "--tube", "0.1", "--leaves", "5", "--sectors",
          "41", "--sides", "7", "--up", "y"},
         [] { return built(TrefoilKnot(2, 0.7f, 0.1f, 5, 41, 7, true, 2, 0), false); },
         "trefoil knot"},
        {{"knot", "--flat", "--transform", "--up", "x", "--inside-out", "--sectors", "30"},
         [] { return built(TrefoilKnot(1, 0.5f, 0.2f, 3, 30, 18, false, 1, 1), true); },
         "trefoil knot"},
        {{"torus"}, [] { return built(Torus(1, 0.5f, 36, 18, true, 3), false); }, "torus"},
        {{"torus", "--major", "3", "--minor", "0.4", "--sectors", "10", "--sides", "6", "--flat",
          "--up", "y", "--inside-out"},
         [] { return built(Torus(3, 0.4f, 10, 6, false, 2), true); },
         "torus"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args = {"meshgen"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", "mesh.obj"});
        std::string line;
        for (const char* arg : c.args)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        const CommandLine command = CommandLine::parse((int)args.size(), args.data());
        ASSERT_EQ(command.error, "");

        const CommandLine::Mesh mesh(command);
        const Lists got = listsOf(mesh.view()), want = c.expected();
        EXPECT_EQ(got.positions, want.positions);
        EXPECT_EQ(got.normals, want.normals);
        EXPECT_EQ(got.texCoords, want.texCoords);
        EXPECT_EQ(got.indices, want.indices);
        EXPECT_EQ(mesh.name(), c.name);
    }
}

// Across the sizes meshgen accepts, from its bounds to the scales where a fixed cut-off in the
// normalisation (tiny meshes) or squared lengths overflowing in single precision (huge ones)
// once broke the normals, and curves sampled so coarsely that the tube's rings once grew
// without bound: every position finite, every normal of unit length, in the mesh and in the
// STL's face normals, and the mesh's own check, which meshgen makes before it writes, agrees.
TEST(MeshBuildTest, FiniteWithUnitNormalsAcrossTheAcceptedRange) {
    const std::vector<std::vector<const char*>> cases = {
        {"knot", "--flat", "--major", "0.01", "--minor", "0.005", "--tube", "0.002"},
        {"knot", "--major", "0.01", "--minor", "0.005", "--tube", "0.002"},
        {"knot", "--flat", "--tube", "1e-6"},
        {"knot", "--tube", "1e-6", "--transform"},
        {"knot", "--flat", "--tube", "7.6e-7", "--sides", "64"},
        {"knot", "--flat", "--major", "1e-15", "--minor", "5e-16", "--tube", "2e-16"},
        {"knot", "--flat", "--major", "8e17", "--minor", "1e17", "--tube", "5e16"},
        {"knot", "--major", "8e17", "--minor", "1e17", "--tube", "5e16", "--up", "y"},
        {"torus", "--flat", "--major", "1e-3"},
        {"torus", "--major", "1e-3"},
        {"torus", "--major", "3e10", "--minor", "1.5e10"},
        {"torus", "--flat", "--major", "3e10", "--minor", "1.5e10"},
        {"torus", "--flat", "--minor", "5.1e-7", "--sides", "64"},
        {"torus", "--flat", "--major", "5e17", "--minor", "5e17"},
        // Sampled coarsely for their leaves, where the tube's rings once grew without bound.
        {"knot", "--leaves", "92", "--sectors", "175", "--sides", "9", "--major", "1e9", "--minor",
         "5e8", "--tube", "2e8"},
        {"knot", "--flat", "--leaves", "18", "--sectors", "39"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> args = {"meshgen"};
        args.insert(args.end(), c.begin(), c.end());
        args.insert(args.end(), {"-o", "mesh.stl"});
        std::string line;
        for (const char* arg : c)
            line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        const CommandLine command = CommandLine::parse((int)args.size(), args.data());
        ASSERT_EQ(command.error, "");
        const CommandLine::Mesh mesh(command);
        const MeshView view = mesh.view();

        unsigned int notFinite = 0, notUnit = 0;
        for (unsigned int i = 0; i < 3 * view.vertexCount; ++i)
            notFinite += !std::isfinite(view.positions[i]);
        for (unsigned int v = 0; v < view.vertexCount; ++v) {
            const float* n = view.normals + 3 * v;
            notUnit += !(std::fabs(Vector3(n[0], n[1], n[2]).length() - 1.0f) < 1e-5f);
        }
        EXPECT_EQ(notFinite, 0u);
        EXPECT_EQ(notUnit, 0u) << "of " << view.vertexCount;
        EXPECT_EQ(mesh.fault(), "");

        std::vector<unsigned char> stl;
        ASSERT_TRUE(encodeMesh(MeshFormat::Stl, view, {}, stl).ok());
        unsigned int notUnitFaces = 0;
        for (std::size_t t = 0; t < view.triangleCount(); ++t) {
            float n[3];
            std::memcpy(n, &stl[84 + 50 * t], 12);
            notUnitFaces += !(std::fabs(Vector3(n[0], n[1], n[2]).length() - 1.0f) < 1e-5f);
        }
        EXPECT_EQ(notUnitFaces, 0u) << "of " << view.triangleCount();
    }
}

} // namespace
