/*
 * Checks that a file name's extension selects the mesh format, and that encodeMesh gives the same
 * bytes as calling that format's encoder directly. Both tests need only names and a single
 * triangle, so no file is touched.
 */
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
    // Letter case does not matter and only the last extension counts. A dot in a folder's name
    // gives no format, nor does a bare "obj", yet ".stl" does.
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
    // Encodes the triangle both ways with the same options, expects equal bytes and returns them
    // for comparison between names.
    auto bytes = [&](MeshFormat format, const char* name, auto encoder) {
        MeshWriteOptions options;
        options.name = name;
        std::vector<unsigned char> general, own;
        EXPECT_TRUE(encodeMesh(format, mesh, options, general).ok());
        EXPECT_TRUE(encoder(mesh, options, own).ok());
        EXPECT_EQ(general, own);
        return general;
    };
    bytes(MeshFormat::Obj, "a", &ObjEncoder::encode);
    bytes(MeshFormat::Ply, "a", &PlyEncoder::encode);
    bytes(MeshFormat::Stl, "a", &StlEncoder::encode);
    // Only the name differs between the two calls, so GLB must store it, while OBJ below must not.
    EXPECT_NE(bytes(MeshFormat::Glb, "tri", &GlbEncoder::encode),
              bytes(MeshFormat::Glb, "other", &GlbEncoder::encode));
    EXPECT_EQ(bytes(MeshFormat::Obj, "tri", &ObjEncoder::encode),
              bytes(MeshFormat::Obj, "other", &ObjEncoder::encode));
}

} // namespace
