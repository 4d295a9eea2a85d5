#include <trefoilknots/app/FileDrop.h>

#include "tests/app/AppFixture.h"
#include "tests/support/TestFolder.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Frame.h>
#include <trefoilknots/app/LessonFile.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/TextureLoader.h>
#include <trefoilknots/image/Png.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trefoil;

namespace {

// The right knot's place, below the frame rate's line (window pixels, y up).
constexpr int RIGHT_X0 = 1000, RIGHT_X1 = 1500, TOP = 476;

// Pixels of the right place whose red stands out over green and blue.
int reddish(const Pixels& p) {
    int count = 0;
    for (int y = 0; y < TOP; ++y) {
        for (int x = RIGHT_X0; x < RIGHT_X1; ++x) {
            const unsigned char* c = p.at(x, y);
            count += c[0] > 2 * (c[1] + 8) && c[0] > 2 * (c[2] + 8);
        }
    }
    return count;
}

// Pixels that differ in [x0, x1), between the notice's line at the bottom and the frame rate's.
int differing(const Pixels& a, const Pixels& b, int x0 = 0, int x1 = 1500) {
    return a.differingCount(b, x0, 24, x1, TOP);
}

class FileDropTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // A white texture stands for the grid, which the fixture does not load.
        const std::vector<unsigned char> white(4 * 4 * 4, 255);
        grid = createTextureFromPixels(4, 4, 32, white.data(), true);
        glBindTexture(GL_TEXTURE_2D, 0);
        appState.gridTexture = grid;
    }
    void TearDown() override {
        restoreGridTexture();
        glDeleteTextures(1, &grid);
        appState.gridTexture = 0;
        clearNotice();
    }
    void drop(const std::string& path) {
        const char* paths[] = {path.c_str()};
        onDrop(appState.window, 1, paths);
    }
    unsigned int grid = 0;
    TestFolder folder{"file-drop"};
};

// A PNG dropped on the window is the right knot's texture from the next frame on, and nothing
// else of the picture changes; the panel's reset gives back the grid, pixel for pixel.
TEST_F(FileDropTest, ADroppedPngTexturesTheRightKnotUntilReset) {
    drawnFrame(); // the translucent torus blends from the second frame on
    const Pixels before = drawnFrame();
    ASSERT_EQ(reddish(before), 0);
    const std::string red = (folder.path() / "red.PNG").string();
    std::vector<unsigned char> pixels(8 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 255;
        pixels[i + 3] = 255;
    }
    ASSERT_TRUE(Png().save(red.c_str(), 8, 2, 4, pixels.data()));

    drop(red);
    const Pixels textured = drawnFrame();
    EXPECT_GT(reddish(textured), 20000);
    EXPECT_EQ(differing(before, textured, 0, 980), 0) << "only the right knot changes";
    EXPECT_NE(appState.gridTexture, grid);
    EXPECT_EQ(droppedTextureName(), red);
    EXPECT_EQ(lastDropResult(), "Texture of the right knot: " + fullPath(red) + " (8 x 2)");
    EXPECT_EQ(currentNotice(), lastDropResult());

    // A second one takes the first one's place.
    drop(red);
    EXPECT_GT(reddish(drawnFrame()), 20000);

    restoreGridTexture();
    EXPECT_EQ(appState.gridTexture, grid);
    EXPECT_TRUE(droppedTextureName().empty());
    EXPECT_EQ(differing(before, drawnFrame()), 0);
}

// A file that cannot be the texture leaves the one shown as it was and says why.
TEST_F(FileDropTest, AFileThatCannotBeTheTextureChangesNothing) {
    drawnFrame();
    const Pixels before = drawnFrame();
    const std::string garbage = (folder.path() / "garbage.png").string();
    TestFolder::writeFile(garbage, {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
    const std::string missing = (folder.path() / "missing.png").string();
    const std::string text = (folder.path() / "notes.txt").string();
    TestFolder::writeFile(text, {'h', 'i'});
    struct Case {
        std::string path;
        std::string said; // how the result begins
    };
    const Case cases[] = {
        {garbage, "Could not use " + fullPath(garbage) + " as the texture: "},
        {missing, "Could not use " + fullPath(missing) + " as the texture: "},
        {text, "Could not take " + fullPath(text) +
                   ": only a PNG (the right knot's texture) or a lesson (.json) can be dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        drop(c.path);
        EXPECT_EQ(lastDropResult().rfind(c.said, 0), 0u) << lastDropResult();
        EXPECT_EQ(appState.gridTexture, grid);
        EXPECT_EQ(currentNotice(), lastDropResult());
        clearNotice();
        EXPECT_EQ(differing(before, drawnFrame()), 0);
    }
}

// A lesson saved, everything changed, the lesson loaded (from the panel's way or dropped on
// the window): the picture is the one saved, pixel for pixel.
TEST_F(FileDropTest, ALessonLoadedGivesBackThePictureSaved) {
    LessonState lesson = startLesson();
    lesson.panel.flatKnot = {1.2f, 0.6f, 0.25f, 4, 90, 8, true, 1, 3, false};
    lesson.panel.smoothKnot = {0.9f, 0.4f, 0.3f, 5, 240, 24, true, 1, 3, false};
    lesson.panel.torus = {1.3f, 0.3f, 48, 20, true, 3};
    lesson.panel.scene = {0, true, 20, -30, 6, {true, true, false, false, true, false}};
    lesson.panel.lighting.light.diffuse = {0.9f, 0.5f, 0.2f, 1};
    lesson.panel.lighting.material(Place::Middle).diffuse = {0.2f, 0.6f, 0.9f, 1};
    lesson.panel.lighting.highlight = 1;
    lesson.panel.texture = {0, 1, 2, false};
    lesson.panel.camera = {50, 0.2f, 80, false, true, true, true};
    // The built-in program as the learner edited it: a line of their own that compiles.
    const ScenePrograms::Kind builtIn = ScenePrograms::Kind::BuiltIn;
    lesson.shaders[0] = EditedSources{ScenePrograms::vertexSource(builtIn),
                                      ScenePrograms::fragmentSource(builtIn) + "// mine\n"};
    EXPECT_EQ(applyLesson(lesson), "");
    ASSERT_TRUE(ScenePrograms::edited(builtIn));
    drawnFrame();
    const Pixels saved = drawnFrame();
    const std::string path = (folder.path() / "lesson.json").string();
    bool failed = true;
    EXPECT_EQ(saveLesson(path, failed), "Saved a lesson: " + fullPath(path));
    EXPECT_FALSE(failed);

    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "dropped" : "loaded");
        applyLesson(startLesson());
        drawnFrame();
        ASSERT_GT(differing(saved, drawnFrame()), 10000) << "the start looks like the lesson";
        if (dropped) {
            drop(path);
            EXPECT_EQ(lastDropResult(), "Loaded a lesson: " + fullPath(path));
        } else {
            EXPECT_EQ(loadLesson(path, failed), "Loaded a lesson: " + fullPath(path));
            EXPECT_FALSE(failed);
        }
        EXPECT_TRUE(currentLesson() == lesson);
        drawnFrame();
        EXPECT_EQ(differing(saved, drawnFrame()), 0);
    }

    // A broken lesson changes nothing at all.
    TestFolder::writeFile(path, {'{', '"', 'v'});
    const LessonState before = currentLesson();
    EXPECT_EQ(loadLesson(path, failed).rfind("Could not load " + fullPath(path) + ": ", 0), 0u);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(currentLesson() == before);
    applyLesson(startLesson());
    EXPECT_FALSE(ScenePrograms::edited(builtIn)) << "a lesson without edits gives the own back";
}

} // namespace
