#include "meshgen/CommandLine.h"

#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>

#include <gtest/gtest.h>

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

} // namespace
