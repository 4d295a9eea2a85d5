/*
 * Checks the two ways the program puts its work on disk, screenshots as PNG pictures and meshes in
 * four file formats, by calling saveScreenshot and exportMesh against real folders. Each test
 * works in a TestFolder of its own name, so the listings and entry counts it checks show just what
 * that test caused. Success is judged from outside: by the text handed back, the bytes read from
 * disk and the files left in the folder, of which a failure must leave none.
 */
#include <trefoilknots/app/MeshFileExport.h>
#include <trefoilknots/app/Screenshot.h>

#include "tests/support/TestFolder.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/image/Png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// Four bytes a pixel, made from the byte's index and cut to 0 to 255, so that a flipped picture or
// swapped channels would not compare equal. Byte 37 is 259 + 7 = 266, stored as 10.
std::vector<unsigned char> somePixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 7 + i / 5);
    }
    return pixels;
}

// Pictures take the first free number, never touch a file that is there (whoever made it), and
// read back as the pixels given.
TEST(ScreenshotTest, TakesTheFirstFreeNameAndKeepsExistingFiles) {
    TestFolder folder("screenshot");
    const TestFolder::Bytes other = {'k', 'e', 'e', 'p'};
    // With 1 and 3 taken, counting the files would suggest 3 and going one past the highest would
    // give 4; the first gap is 2.
    TestFolder::writeFile(folder.path() / "knots-001.png", other);
    TestFolder::writeFile(folder.path() / "knots-003.png", other);
    const std::vector<unsigned char> pixels = somePixels(5, 3);

    const char* const wanted[] = {"knots-002.png", "knots-004.png", "knots-005.png"};
    // Each pass builds on the picture the pass before it saved: the third must step over 4, which
    // the second has just made.
    for (const char* name : wanted) {
        std::string fileName;
        std::string error;
        ASSERT_TRUE(saveScreenshot(folder.path().string(), 5, 3, pixels, fileName, error)) << error;
        EXPECT_EQ(fileName, (folder.path() / name).string());
        Png png;
        ASSERT_TRUE(png.read(fileName.c_str()));
        EXPECT_EQ(png.getWidth(), 5);
        EXPECT_EQ(png.getHeight(), 3);
        // The length comes from the pixels given, 5 * 3 * 4 = 60 bytes, so the reader must hand
        // back four channels.
        EXPECT_EQ(std::vector<unsigned char>(png.getData(), png.getData() + pixels.size()), pixels);
    }
    EXPECT_EQ(TestFolder::readFile(folder.path() / "knots-001.png"), other);
    EXPECT_EQ(TestFolder::readFile(folder.path() / "knots-003.png"), other);
}

// Past 999 pictures the number grows a digit instead of wrapping to a name that exists.
TEST(ScreenshotTest, TheThousandthPictureTakesFourDigits) {
    TestFolder folder("screenshot-many");
    const TestFolder::Bytes other = {'k', 'e', 'e', 'p'};
    for (int number = 1; number <= 999; ++number) {
        char name[32];
        // %03d pads to three digits but does not cut longer numbers, so 7 gives knots-007.png and
        // 1000 would give knots-1000.png.
        std::snprintf(name, sizeof name, "knots-%03d.png", number);
        TestFolder::writeFile(folder.path() / name, other);
    }
    std::string fileName;
    std::string error;
    ASSERT_TRUE(saveScreenshot(folder.path().string(), 5, 3, somePixels(5, 3), fileName, error))
        << error;
    EXPECT_EQ(fileName, (folder.path() / "knots-1000.png").string());
    EXPECT_EQ(TestFolder::entries(folder.path()).size(), 1000u);
    EXPECT_EQ(TestFolder::readFile(folder.path() / "knots-999.png"), other);
}

// A folder that is not there, or a picture the writer refuses: false with the reason, and no
// file of ours left, not even the empty one that held the name.
TEST(ScreenshotTest, AFailureSaysWhyAndLeavesNothing) {
    TestFolder folder("screenshot-failure");
    std::string fileName;
    std::string error;
    EXPECT_FALSE(saveScreenshot((folder.path() / "missing").string(), 5, 3, somePixels(5, 3),
                                fileName, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_NE(error.find("knots-001.png"), std::string::npos) << error;

    error.clear();
    EXPECT_FALSE(saveScreenshot(folder.path().string(), 0, 3, somePixels(5, 3), fileName, error));
    EXPECT_NE(error.find("Zero width or height"), std::string::npos) << error;
    // Covers the first call too: had it made the missing folder, that would be listed here.
    EXPECT_TRUE(TestFolder::entries(folder.path()).empty());
}

// Each of the three meshes in each format: the file holds what the format's encoder makes of the
// mesh as it is now, and the panel's text says how many triangles went where.
TEST(MeshFileExportTest, WritesTheCurrentMeshThroughItsEncoder) {
    TestFolder folder("export");
    struct Mesh {
        ExportMesh which;
        MeshView view;
    };
    const Mesh meshes[] = {{ExportMesh::FlatKnot, MeshView::of(flatKnot)},
                           {ExportMesh::SmoothKnot, MeshView::of(smoothKnot)},
                           {ExportMesh::Torus, MeshView::of(torus)}};
    for (const Mesh& m : meshes) {
        for (const MeshFormat format :
             {MeshFormat::Obj, MeshFormat::Ply, MeshFormat::Stl, MeshFormat::Glb}) {
            // The enumerators double as indexes into the name and extension tables, so their
            // orders must agree.
            const int f = static_cast<int>(format);
            const std::string path =
                (folder.path() / (std::string(EXPORT_MESH_NAMES[static_cast<int>(m.which)]) +
                                  EXPORT_FORMAT_EXTENSIONS[f]))
                    .string();
            SCOPED_TRACE(path);
            const std::string said = exportMesh(m.which, format, path);
            EXPECT_EQ(said, "Wrote " + std::to_string(m.view.triangleCount()) + " triangles to " +
                                path + " (" + std::to_string(TestFolder::readFile(path).size()) +
                                " bytes)");
            // These must match the options exportMesh uses, or a format that stores the generator
            // or the name gives other bytes.
            MeshWriteOptions options;
            options.generator = "meshgen";
            options.name = exportedMeshName(m.which);
            std::vector<unsigned char> expected;
            ASSERT_TRUE(encodeMesh(format, m.view, options, expected).ok());
            EXPECT_EQ(TestFolder::readFile(path), expected);
        }
    }
    // 3 meshes * 4 formats = 12 distinct names: none overwrote another and no extra file stayed
    // behind.
    EXPECT_EQ(TestFolder::entries(folder.path()).size(), 12u);
}

TEST(MeshFileExportTest, AFailureSaysWhy) {
    TestFolder folder("export-failure");
    const std::string missing = (folder.path() / "missing" / "knot.obj").string();
    EXPECT_EQ(exportMesh(ExportMesh::SmoothKnot, MeshFormat::Obj, missing),
              "Could not write " + missing + ": open the folder: No such file or directory");
    EXPECT_EQ(exportMesh(ExportMesh::Torus, MeshFormat::Stl, ""), "Could not write: no file name");
    // rfind from position 0 can match at the very start alone, so this tests the prefix and leaves
    // the reason after it open.
    EXPECT_EQ(exportMesh(ExportMesh::Torus, MeshFormat::Stl, folder.path().string())
                  .rfind("Could not write " + folder.path().string() + ": ", 0),
              0u);
    EXPECT_TRUE(TestFolder::entries(folder.path()).empty());
}

} // namespace
