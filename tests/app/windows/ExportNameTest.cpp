// The panel's export on Windows: a device name, or a name ending in a dot, is refused with the
// reason the panel shows, and nothing is written anywhere.
#include <trefoilknots/app/MeshFileExport.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace trefoil;

namespace {

TEST(ExportNameTest, DeviceNamesAndNamesEndingInADotAreRefusedWithTheReason) {
    TestFolder folder("export-names");
    const std::string in = folder.path().string() + "\\";
    const char* const reserved = "check the name: Windows reserves this name for a device";
    const struct Case {
        std::string path;
        MeshFormat format; // the one the name's extension says, as the panel requires
        std::string message;
    } cases[] = {
        {in + "aux.stl", MeshFormat::Stl, reserved},
        {in + "NUL.obj", MeshFormat::Obj, reserved},
        {"com1.ply", MeshFormat::Ply, reserved},
        // A name that ends in a dot has no extension the panel knows: it says so before the
        // writer would refuse the dot.
        {in + "knot.glb.", MeshFormat::Glb, "the extension must be .obj, .ply, .stl or .glb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(exportMesh(ExportMesh::Torus, c.format, c.path),
                  "Could not write " + c.path + ": " + c.message);
    }
    EXPECT_TRUE(TestFolder::entries(folder.path()).empty());
}

} // namespace
