#include <trefoilknots/meshwriters/MeshFormat.h>

#include <trefoilknots/meshwriters/GlbEncoder.h>
#include <trefoilknots/meshwriters/ObjEncoder.h>
#include <trefoilknots/meshwriters/PlyEncoder.h>
#include <trefoilknots/meshwriters/StlEncoder.h>

#include <gtest/gtest.h>

#include <vector>

using namespace trefoil;

namespace {

TEST(MeshFormatTest, FormatComesFromTheLastComponentsExtension) {
    const struct {
        const char* name;
        std::optional<MeshFormat> format;
    } cases[] = {
        {"m.obj", MeshFormat::Obj},     {"m.ply", MeshFormat::Ply},
        {"m.stl", MeshFormat::Stl},     {"m.glb", MeshFormat::Glb},
        {"M.GLB", MeshFormat::Glb},     {"a.b/c.tar.Ply", MeshFormat::Ply},
        {"dir.obj/mesh", std::nullopt}, {"mesh.fbx", std::nullopt},
        {"obj", std::nullopt},          {"", std::nullopt},
        {"mesh.obj.gz", std::nullopt},  {".stl", MeshFormat::Stl},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFromFileName(c.name), c.format) << c.name;
}

// Each format reaches its own encoder, with the name where the format keeps one.
TEST(MeshFormatTest, EncodeIsTheFormatsEncoder) {
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> texCoords = {0, 0, 1, 0, 0, 1};
    const std::vector<unsigned int> indices = {0, 1, 2};
    const MeshView mesh{
        positions.data(), normals.data(), texCoords.data(), 3, indices.data(), 3, {}};
    EXPECT_EQ(encode(MeshFormat::Obj, mesh, "a"), ObjEncoder::encode(mesh));
    EXPECT_EQ(encode(MeshFormat::Ply, mesh, "a"), PlyEncoder::encode(mesh));
    EXPECT_EQ(encode(MeshFormat::Stl, mesh, "a"), StlEncoder::encode(mesh));
    EXPECT_EQ(encode(MeshFormat::Glb, mesh, "tri"), GlbEncoder::encode(mesh, "tri"));
    EXPECT_NE(encode(MeshFormat::Glb, mesh, "tri"), GlbEncoder::encode(mesh, "other"));
}

} // namespace
