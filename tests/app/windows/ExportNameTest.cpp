// The panel's export on Windows: a device name is refused with the reason the panel shows, and
// nothing is written anywhere.
#include <trefoilknots/app/MeshFileExport.h>

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace trefoil;

namespace {

TEST(ExportNameTest, DeviceNamesAndNamesEndingInADotAreRefusedWithTheReason) {
    TestFolder folder("export-names");
    const std::string in = folder.path().string() + "\\";
    const struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {in + "aux.stl", "check the name: Windows reserves this name for a device"},
        {in + "NUL.obj", "check the name: Windows reserves this name for a device"},
        {"com1.ply", "check the name: Windows reserves this name for a device"},
        {in + "knot.glb.",
         "check the name's end: Windows does not keep a dot or space at the end of a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(exportMesh(ExportMesh::Torus, MeshFormat::Stl, c.path),
                  "Could not write " + c.path + ": " + c.reason);
    }
    EXPECT_TRUE(TestFolder::entries(folder.path()).empty());
}

} // namespace
