#include "tests/app/AppFixture.h"
#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Input.h>
#include <trefoilknots/app/LightMarker.h>
#include <trefoilknots/app/ParameterPanel.h>
#include <trefoilknots/app/SceneActions.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/SceneShader.h>
#include <trefoilknots/app/ShaderLog.h>
#include <trefoilknots/app/TextureLoader.h>
#include <trefoilknots/app/TextureView.h>
#include <trefoilknots/app/TubeViews.h>

#include <glad/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace trefoil;

namespace {

// A grid of 8-texel squares, white lines on blue, with its mipmaps: fine enough that
// filtering, wrap and the mipmap levels show on the right knot as on the program's grid.
GLuint gridLikeTexture() {
    constexpr int SIZE = 1024;
    std::vector<unsigned char> pixels(SIZE * SIZE * 3);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            unsigned char* p = &pixels[(y * SIZE + x) * 3];
            const bool line = x % 8 == 0 || y % 8 == 0;
            p[0] = line ? 255 : static_cast<unsigned char>(x / 4);
            p[1] = line ? 255 : static_cast<unsigned char>(y / 4);
            p[2] = 255;
        }
    }
    return createTextureFromPixels(SIZE, SIZE, 24, pixels.data(), true);
}

// The lighting lessons draw with the scene's meshes, so every test starts from the program's
// own state and leaves the programs as the start-up made them.
class LessonShadingTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        appState.gridTexture = gridLikeTexture();
        ASSERT_NE(appState.gridTexture, 0u);
    }
    void TearDown() override {
        glDeleteTextures(1, &appState.gridTexture);
        std::string log;
        ScenePrograms::revert(ScenePrograms::Kind::BuiltIn, log);
        ScenePrograms::releaseLesson();
        initAppState();
        appState.window = AppEnvironment::window()->get();
        applySceneProjection();
    }
};

// The scene alone, without the overlay, whose frame rate changes from frame to frame.
Pixels drawnScene() {
    applySceneProjection();
    drawScene();
    return readFrame();
}

// The rows the overlay leaves alone.
constexpr int Y0 = 40, Y1 = 460;

int channelSum(const unsigned char* p) {
    return p[0] + p[1] + p[2];
}

bool background(const unsigned char* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

// The picture with the panel untouched is today's, and every switch, view, sampling and camera
// change returns to it exactly once reset, whichever program drew in between.
TEST_F(LessonShadingTest, ResetsGiveBackTodaysPictureExactly) {
    const Pixels today = drawnScene();
    const std::function<void()> changes[] = {
        [] { appState.lighting.highlight = 1; },
        [] { appState.lighting.perVertex = true; },
        [] { appState.lighting.specularTerm = false; },
        [] { appState.lighting.shadingView = static_cast<int>(ShadingView::Normals); },
        [] {
            appState.lighting.light.diffuse = {1, 0, 0, 1};
        },
        [] { appState.lighting.material(Place::Torus).diffuse[3] = 1; },
        [] { appState.texture.filter = 0; },
        [] { appState.texture.coordScale = 3; },
        [] { appState.camera.orthographic = true; },
        [] { appState.camera.fovY = 70; },
        [] { appState.camera.depthTest = false; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        const Pixels changed = drawnScene();
        EXPECT_FALSE(changed.rgba == today.rgba) << "the change shows";
        appState.lighting = LIGHTING_START;
        appState.texture = TEXTURE_START;
        appState.camera = CAMERA_START;
        const Pixels reset = drawnScene();
        EXPECT_TRUE(reset.rgba == today.rgba) << "the reset is today's picture";
    }
}

// A switched-off term leaves exactly that term out: the picture without it and the term alone
// add up to the lit picture, pixel by pixel, wherever no channel saturates; the other terms'
// views are untouched by it.
TEST_F(LessonShadingTest, EachTermSwitchRemovesOnlyItsTerm) {
    appState.showTorus = false; // blending over the knots would mix the terms' alphas
    appState.modelAngleX = 25;
    appState.modelAngleY = 40;
    const Pixels lit = drawnScene();
    struct Term {
        bool LightingSettings::*on;
        ShadingView alone;
    };
    const Term terms[] = {{&LightingSettings::ambientTerm, ShadingView::Ambient},
                          {&LightingSettings::diffuseTerm, ShadingView::Diffuse},
                          {&LightingSettings::specularTerm, ShadingView::Specular}};
    for (const Term& t : terms) {
        SCOPED_TRACE(static_cast<int>(t.alone));
        appState.lighting.*t.on = false;
        const Pixels without = drawnScene();
        appState.lighting.*t.on = true;
        appState.lighting.shadingView = static_cast<int>(t.alone);
        const Pixels alone = drawnScene();
        appState.lighting.shadingView = 0;
        int compared = 0;
        int off = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* l = lit.at(x, y);
                if (background(l) || std::max({l[0], l[1], l[2]}) >= 250) {
                    continue;
                }
                ++compared;
                for (int c = 0; c < 3; ++c) {
                    const int sum = without.at(x, y)[c] + alone.at(x, y)[c];
                    off += std::abs(sum - l[c]) > 2 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(compared, 50000);
        EXPECT_EQ(off, 0);
        EXPECT_FALSE(without.rgba == lit.rgba) << "the term was there to remove";
    }
}

// The normals view: every knot pixel decodes to a unit normal, and the knots face the viewer.
TEST_F(LessonShadingTest, NormalsViewShowsUnitNormalsTowardsTheViewer) {
    appState.showTorus = false;
    appState.lighting.shadingView = static_cast<int>(ShadingView::Normals);
    const Pixels frame = drawnScene();
    int knotPixels = 0;
    int facing = 0;
    for (int y = Y0; y < Y1; ++y) {
        for (int x = 0; x < 1500; ++x) {
            const unsigned char* p = frame.at(x, y);
            if (background(p)) {
                continue;
            }
            ++knotPixels;
            double length = 0;
            for (int c = 0; c < 3; ++c) {
                const double n = p[c] / 255.0 * 2 - 1;
                length += n * n;
            }
            ASSERT_NEAR(std::sqrt(length), 1, 0.03) << x << ", " << y;
            facing += p[2] > 240 ? 1 : 0;
        }
    }
    EXPECT_GT(knotPixels, 50000);
    EXPECT_GT(facing, 1000) << "where the tube faces the eye the normal is +z, blue";
}

// The depth view: grey, brighter nearer. Each place turns about its own centre, so the side of
// each knot that the turn brings towards the eye is the brighter one. (Not on the right, whose
// near side the perspective moves in front of its far side at this turn.)
TEST_F(LessonShadingTest, DepthViewIsBrighterNearer) {
    appState.showTorus = false;
    appState.modelAngleY = 50;
    appState.lighting.shadingView = static_cast<int>(ShadingView::Depth);
    Matrix4 turn;
    turn.rotateY(appState.modelAngleY);
    const bool rightComesNearer = turn[2] > 0; // the eye-space z of the knot's own +x
    const Pixels frame = drawnScene();
    for (int place = 0; place < 2; ++place) {
        SCOPED_TRACE(place);
        // Where the place's centre lands in the window.
        const float centreX = 3.5f * static_cast<float>(place - 1);
        const float ndc = projectionMatrix[0] * centreX / appState.viewDistance;
        const int split = static_cast<int>((ndc + 1) / 2 * 1500);
        double sum[2] = {};
        int count[2] = {};
        for (int y = Y0; y < Y1; ++y) {
            for (int x = std::max(0, split - 250); x < std::min(1500, split + 250); ++x) {
                const unsigned char* p = frame.at(x, y);
                if (background(p)) {
                    continue;
                }
                ASSERT_EQ(p[0], p[1]);
                ASSERT_EQ(p[1], p[2]);
                const int side = x < split ? 0 : 1;
                sum[side] += p[0];
                ++count[side];
            }
        }
        ASSERT_GT(count[0], 1000);
        ASSERT_GT(count[1], 1000);
        const double left = sum[0] / count[0];
        const double right = sum[1] / count[1];
        EXPECT_GT(rightComesNearer ? right - left : left - right, 20);
    }
}

// Front faces and back faces in their two colours: the knots show their front, and inside out
// with culling off, the near side that the eye now sees from behind.
TEST_F(LessonShadingTest, FacesViewShowsFrontAndBackInTheirColours) {
    appState.showTorus = false;
    appState.lighting.shadingView = static_cast<int>(ShadingView::Faces);
    const auto colourCounts = [] {
        const Pixels frame = drawnScene();
        int front = 0;
        int back = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* p = frame.at(x, y);
                const auto is = [&](const float* colour) {
                    for (int c = 0; c < 3; ++c) {
                        if (std::abs(p[c] - colour[c] * 255) > 1) {
                            return false;
                        }
                    }
                    return true;
                };
                front += is(FRONT_FACE_COLOUR) ? 1 : 0;
                back += is(BACK_FACE_COLOUR) ? 1 : 0;
            }
        }
        return std::pair(front, back);
    };
    const auto [front, back] = colourCounts();
    EXPECT_GT(front, 50000);
    EXPECT_EQ(back, 0);
    appState.camera.cullFaces = false;
    turnKnotsInsideOut();
    const auto [frontInsideOut, backInsideOut] = colourCounts();
    turnKnotsInsideOut();
    EXPECT_GT(backInsideOut, 50000);
    EXPECT_LT(frontInsideOut, backInsideOut / 10);
}

// The texture coordinate view: red and green only, and the grid's u runs along the knot, so
// both vary.
TEST_F(LessonShadingTest, TexCoordViewShowsUAndV) {
    appState.showTorus = false;
    appState.lighting.shadingView = static_cast<int>(ShadingView::TexCoords);
    const Pixels frame = drawnScene();
    int lowRed = 0, highRed = 0, lowGreen = 0, highGreen = 0;
    for (int y = Y0; y < Y1; ++y) {
        for (int x = 0; x < 1500; ++x) {
            const unsigned char* p = frame.at(x, y);
            ASSERT_EQ(p[2], 0);
            lowRed += !background(p) && p[0] < 64 ? 1 : 0;
            highRed += p[0] > 192 ? 1 : 0;
            lowGreen += !background(p) && p[1] < 64 ? 1 : 0;
            highGreen += p[1] > 192 ? 1 : 0;
        }
    }
    EXPECT_GT(lowRed, 1000);
    EXPECT_GT(highRed, 1000);
    EXPECT_GT(lowGreen, 1000);
    EXPECT_GT(highGreen, 1000);
    // Twice the scale: the colours repeat twice as often, so the picture differs.
    appState.texture.coordScale = 2;
    EXPECT_FALSE(drawnScene().rgba == frame.rgba);
}

// The mipmap view: farther away, the grid texture is sampled from smaller levels.
TEST_F(LessonShadingTest, MipmapViewClimbsTheLevelsWithDistance) {
    appState.showTorus = false;
    appState.lighting.shadingView = static_cast<int>(ShadingView::MipmapLevel);
    const auto meanLevel = [] {
        const Pixels frame = drawnScene();
        double sum = 0;
        int count = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* p = frame.at(x, y);
                int best = -1;
                for (int level = 0; level < 6; ++level) {
                    const float* c = MIPMAP_LEVEL_COLOURS[level];
                    if (std::abs(p[0] - c[0] * 255) < 2 && std::abs(p[1] - c[1] * 255) < 2 &&
                        std::abs(p[2] - c[2] * 255) < 2) {
                        best = level;
                    }
                }
                if (best >= 0) {
                    sum += best;
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 200);
        return sum / std::max(count, 1);
    };
    const double near = meanLevel();
    appState.viewDistance = 20;
    const double far = meanLevel();
    EXPECT_GT(far, near + 1) << "four times the distance: two levels smaller";
}

// Per-vertex lighting against per-fragment: on the flat knot every corner of a face has the
// face's normal, so only the highlights' positions differ a little; on the smooth knot the
// highlights are smeared between the vertices, and the picture differs far more.
TEST_F(LessonShadingTest, GouraudDiffersMostOnTheCoarseKnot) {
    appState.showTorus = false;
    const Pixels perFragment = drawnScene();
    appState.lighting.perVertex = true;
    const Pixels perVertex = drawnScene();
    long difference[2] = {};
    for (int y = Y0; y < Y1; ++y) {
        for (int x = 0; x < 1000; ++x) {
            difference[x / 500] +=
                std::abs(channelSum(perFragment.at(x, y)) - channelSum(perVertex.at(x, y)));
        }
    }
    EXPECT_GT(difference[0], 0);
    EXPECT_GT(difference[1], 10 * difference[0]);
}

// With the light behind the knots, the program's own highlights also show where the surface
// is turned away from the light (no diffuse light there) but the reflected light still meets
// the eye; "facing only" keeps the highlights to where the diffuse term lights the surface.
TEST_F(LessonShadingTest, FacingOnlyKeepsHighlightsWhereTheLightFalls) {
    appState.showTorus = false;
    appState.lighting.light.position = {0, 0, -1, 0};
    appState.lighting.shadingView = static_cast<int>(ShadingView::Diffuse);
    const Pixels diffuse = drawnScene();
    appState.lighting.shadingView = static_cast<int>(ShadingView::Specular);
    const auto unlitHighlights = [&] {
        const Pixels specular = drawnScene();
        int count = 0, highlights = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const bool highlight = channelSum(specular.at(x, y)) > 6;
                highlights += highlight ? 1 : 0;
                count += highlight && background(diffuse.at(x, y)) ? 1 : 0;
            }
        }
        EXPECT_GT(highlights, 1000);
        return count;
    };
    const int everywhere = unlitHighlights();
    EXPECT_GT(everywhere, 1000);
    appState.lighting.specularFacingOnly = true;
    // Left: the edge where the light just grazes, its diffuse light rounded down to black.
    EXPECT_LT(unlitHighlights(), everywhere / 20);
}

// Blinn-Phong's highlights are wider than Phong's at the same shininess.
TEST_F(LessonShadingTest, BlinnPhongWidensTheHighlights) {
    appState.showTorus = false;
    appState.lighting.shadingView = static_cast<int>(ShadingView::Specular);
    const auto highlighted = [] {
        const Pixels frame = drawnScene();
        return frame.litCount(0, Y0, 1500, Y1);
    };
    const int phong = highlighted();
    appState.lighting.highlight = 1;
    const int blinn = highlighted();
    EXPECT_GT(blinn, phong + phong / 4);
}

// A point light lights most the knot it stands in front of: the middle knot is brighter with
// the light just before it than with the light before the left knot.
TEST_F(LessonShadingTest, PointLightLightsTheKnotItIsBefore) {
    appState.showTorus = false;
    const auto middle = [] {
        const Pixels frame = drawnScene();
        long sum = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 500; x < 1000; ++x) {
                sum += channelSum(frame.at(x, y));
            }
        }
        return sum;
    };
    appState.lighting.light.position = {0, 0, -3, 1};
    const long before = middle();
    appState.lighting.light.position = {-3.5f, 0, -3, 1};
    const long aside = middle();
    EXPECT_GT(before, aside + aside / 5);
}

// Each setting arrives in the uniform of the program that draws, and the built-in program
// draws while no switch needs the lesson one.
TEST_F(LessonShadingTest, SettingsArriveInTheDrawingProgramsUniforms) {
    const auto uniform = [](GLuint program, const char* name, int count) {
        float v[4] = {};
        glGetUniformfv(program, glGetUniformLocation(program, name), v);
        return std::vector<float>(v, v + count);
    };
    drawnScene();
    EXPECT_EQ(lessonShader.program, 0u) << "untouched, no lesson program is made";
    appState.lighting.light.position = {1, 2, 3, 1};
    appState.lighting.light.ambient = {0.1f, 0.2f, 0.3f, 1};
    appState.lighting.light.diffuse = {0.4f, 0.5f, 0.6f, 1};
    appState.lighting.light.specular = {0.7f, 0.8f, 0.9f, 1};
    appState.lighting.material(Place::Right) = {
        {0.11f, 0.12f, 0.13f, 1}, {0.21f, 0.22f, 0.23f, 1}, {0.31f, 0.32f, 0.33f, 1}, 42};
    drawnScene();
    const GLuint builtIn = sceneShader.program;
    // The right knot is drawn last: its material stays in the program.
    EXPECT_EQ(uniform(builtIn, "lightPosition", 4), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ(uniform(builtIn, "lightAmbient", 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(uniform(builtIn, "lightDiffuse", 4), (std::vector<float>{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(uniform(builtIn, "lightSpecular", 4), (std::vector<float>{0.7f, 0.8f, 0.9f, 1}));
    EXPECT_EQ(uniform(builtIn, "materialAmbient", 4), (std::vector<float>{0.11f, 0.12f, 0.13f, 1}));
    EXPECT_EQ(uniform(builtIn, "materialDiffuse", 4), (std::vector<float>{0.21f, 0.22f, 0.23f, 1}));
    EXPECT_EQ(uniform(builtIn, "materialSpecular", 4),
              (std::vector<float>{0.31f, 0.32f, 0.33f, 1}));
    EXPECT_EQ(uniform(builtIn, "materialShininess", 1), (std::vector<float>{42}));

    struct Switch {
        std::function<void(LightingSettings&)> set;
        const char* name;
        int value;
    };
    const Switch switches[] = {
        {[](LightingSettings& l) { l.ambientTerm = false; }, "ambientTerm", 0},
        {[](LightingSettings& l) { l.diffuseTerm = false; }, "diffuseTerm", 0},
        {[](LightingSettings& l) { l.specularTerm = false; }, "specularTerm", 0},
        {[](LightingSettings& l) { l.highlight = 1; }, "blinnPhong", 1},
        {[](LightingSettings& l) { l.specularFacingOnly = true; }, "specularFacingOnly", 1},
        {[](LightingSettings& l) { l.perVertex = true; }, "perVertex", 1},
        {[](LightingSettings& l) { l.shadingView = 6; }, "shadingView", 6},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        LightingSettings lighting = appState.lighting;
        s.set(appState.lighting);
        drawnScene();
        ASSERT_NE(lessonShader.program, 0u);
        GLint value = -1;
        glGetUniformiv(lessonShader.program, glGetUniformLocation(lessonShader.program, s.name),
                       &value);
        EXPECT_EQ(value, s.value);
        EXPECT_EQ(uniform(lessonShader.program, "lightDiffuse", 4),
                  (std::vector<float>{0.4f, 0.5f, 0.6f, 1}))
            << "the light reaches the lesson program too";
        appState.lighting = lighting;
    }
    appState.texture.coordScale = 2.5f;
    drawnScene();
    EXPECT_EQ(uniform(lessonShader.program, "texCoordScale", 1), (std::vector<float>{2.5f}));
}

// The sampler takes the texture tab's filtering and wrap while they differ from the texture's
// own, and the unit is left without one after the scene.
TEST_F(LessonShadingTest, TextureSamplingFollowsTheTab) {
    struct Sampling {
        int filter, wrap;
        GLint min, mag, wrapS;
    };
    const Sampling cases[] = {{0, 0, GL_NEAREST, GL_NEAREST, GL_REPEAT},
                              {1, 1, GL_LINEAR, GL_LINEAR, GL_MIRRORED_REPEAT},
                              {2, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE}};
    const Pixels today = drawnScene();
    for (const Sampling& c : cases) {
        SCOPED_TRACE(c.filter * 10 + c.wrap);
        appState.texture.filter = c.filter;
        appState.texture.wrap = c.wrap;
        GLint sampler = 0;
        // The sampler bound while the scene draws is seen through the draw call.
        static GLint seen;
        seen = 0;
        static PFNGLDRAWELEMENTSPROC real;
        real = glad_glDrawElements;
        glad_glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
            glGetIntegerv(GL_SAMPLER_BINDING, &seen);
            real(mode, count, type, indices);
        };
        const Pixels frame = drawnScene();
        glad_glDrawElements = real;
        ASSERT_NE(seen, 0);
        GLint min = 0, mag = 0, wrapS = 0, wrapT = 0;
        glGetSamplerParameteriv(static_cast<GLuint>(seen), GL_TEXTURE_MIN_FILTER, &min);
        glGetSamplerParameteriv(static_cast<GLuint>(seen), GL_TEXTURE_MAG_FILTER, &mag);
        glGetSamplerParameteriv(static_cast<GLuint>(seen), GL_TEXTURE_WRAP_S, &wrapS);
        glGetSamplerParameteriv(static_cast<GLuint>(seen), GL_TEXTURE_WRAP_T, &wrapT);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(mag, c.mag);
        EXPECT_EQ(wrapS, c.wrapS);
        EXPECT_EQ(wrapT, c.wrapS);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        EXPECT_EQ(sampler, 0);
        if (c.filter == 0) {
            EXPECT_FALSE(frame.rgba == today.rgba) << "nearest filtering shows";
        }
    }
}

// The camera tab: the projection's numbers, and the pipeline switches turned off only while
// the scene draws.
TEST_F(LessonShadingTest, CameraSettingsMakeTheProjectionAndTheSwitches) {
    appState.camera.fovY = 60;
    appState.camera.nearPlane = 1;
    appState.camera.farPlane = 11;
    applySceneProjection();
    const float t = std::tan(30 * static_cast<float>(M_PI) / 180);
    EXPECT_NEAR(projectionMatrix[5], 1 / t, 1e-5);
    EXPECT_NEAR(projectionMatrix[0], 1 / t / 3, 1e-5);
    EXPECT_NEAR(projectionMatrix[10], -12.0f / 10, 1e-6);
    EXPECT_NEAR(projectionMatrix[14], -22.0f / 10, 1e-6);
    EXPECT_EQ(projectionMatrix[11], -1);

    appState.camera.orthographic = true;
    appState.viewDistance = 4;
    applySceneProjection();
    EXPECT_NEAR(projectionMatrix[5], 1 / (4 * t), 1e-5);
    EXPECT_NEAR(projectionMatrix[10], -2.0f / 10, 1e-6);
    EXPECT_NEAR(projectionMatrix[14], -12.0f / 10, 1e-6);
    EXPECT_EQ(projectionMatrix[11], 0);
    EXPECT_EQ(projectionMatrix[15], 1);

    appState.camera = CAMERA_START;
    appState.camera.depthTest = false;
    appState.camera.cullFaces = false;
    appState.camera.blending = false;
    glEnable(GL_BLEND);
    static GLboolean during[3];
    static PFNGLDRAWELEMENTSPROC real;
    real = glad_glDrawElements;
    glad_glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        during[0] = glIsEnabled(GL_DEPTH_TEST);
        during[1] = glIsEnabled(GL_CULL_FACE);
        during[2] = glIsEnabled(GL_BLEND);
        real(mode, count, type, indices);
    };
    drawnScene();
    glad_glDrawElements = real;
    EXPECT_FALSE(during[0]);
    EXPECT_FALSE(during[1]);
    EXPECT_FALSE(during[2]);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "back for the overlay and the next frame";
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
}

// A shader edit that does not compile keeps the picture and returns the driver's log; one that
// links draws; Revert gives back the built-in program's picture.
TEST_F(LessonShadingTest, BrokenEditKeepsThePictureAndShowsTheLog) {
    using Kind = ScenePrograms::Kind;
    const Pixels today = drawnScene();
    std::string fragment = ScenePrograms::fragmentSource(Kind::BuiltIn);
    EXPECT_EQ(fragment, SCENE_FRAGMENT_SHADER);
    const std::string broken = fragment + "oops\n";
    std::string log;
    StdoutCapture capture;
    EXPECT_FALSE(ScenePrograms::replace(Kind::BuiltIn, SCENE_VERTEX_SHADER, broken.c_str(), log));
    const std::string written = capture.text();
    EXPECT_EQ(log.find("===== Fragment Shader Log =====\n"), 0u) << log;
    EXPECT_NE(log.find("===== GLSL Program Log ====="), std::string::npos) << log;
    EXPECT_EQ(written, log) << "standard output gets the same lines";
    EXPECT_EQ(ScenePrograms::fragmentSource(Kind::BuiltIn), SCENE_FRAGMENT_SHADER);
    EXPECT_TRUE(drawnScene().rgba == today.rgba) << "the last good program keeps drawing";

    std::string red = fragment;
    const std::string end = "fragColor = vec4(color, materialDiffuse.a);";
    ASSERT_NE(red.find(end), std::string::npos);
    red.replace(red.find(end), end.size(), "fragColor = vec4(1.0, 0.0, 0.0, 1.0);");
    EXPECT_TRUE(ScenePrograms::replace(Kind::BuiltIn, SCENE_VERTEX_SHADER, red.c_str(), log));
    EXPECT_EQ(log, "");
    EXPECT_EQ(ScenePrograms::fragmentSource(Kind::BuiltIn), red);
    const Pixels edited = drawnScene();
    int redPixels = 0;
    for (int x = 0; x < 1500; ++x) {
        const unsigned char* p = edited.at(x, 250);
        redPixels += p[0] == 255 && p[1] == 0 && p[2] == 0 ? 1 : 0;
    }
    EXPECT_GT(redPixels, 100);

    EXPECT_TRUE(ScenePrograms::revert(Kind::BuiltIn, log));
    EXPECT_EQ(ScenePrograms::fragmentSource(Kind::BuiltIn), SCENE_FRAGMENT_SHADER);
    EXPECT_TRUE(drawnScene().rgba == today.rgba);
}

// The light's marker: drawn where the light is while asked for, nowhere otherwise.
TEST_F(LessonShadingTest, LightMarkerShowsWhereTheLightIs) {
    appState.showTorus = false;
    const auto markerPixels = [] {
        const Pixels frame = drawnScene();
        int count = 0;
        long sumX = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* p = frame.at(x, y);
                if (p[0] == 255 && p[1] == 255 && p[2] == 102) {
                    ++count;
                    sumX += x;
                }
            }
        }
        return std::pair(count, count ? sumX / count : -1);
    };
    EXPECT_EQ(markerPixels().first, 0);
    appState.showLightMarker = true;
    const auto [count, x] = markerPixels();
    EXPECT_GT(count, 20);
    EXPECT_NEAR(x, 750, 20) << "the default light is towards the viewer from the centre";
    appState.lighting.light.position = {3.5f, 0, -5, 1}; // a point light at the right knot
    const auto [countRight, xRight] = markerPixels();
    EXPECT_GT(countRight, 20);
    EXPECT_GT(xRight, 1000);
}

// The wheel moves the scene nearer away from the user and farther towards, by notches.
TEST_F(LessonShadingTest, WheelMovesTheSceneNearerAndFarther) {
    const float start = appState.viewDistance;
    onScroll(appState.window, 0, 2);
    EXPECT_FLOAT_EQ(appState.viewDistance, start - 2 * static_cast<float>(WHEEL_STEP));
    onScroll(appState.window, 0, -3);
    EXPECT_FLOAT_EQ(appState.viewDistance, start + static_cast<float>(WHEEL_STEP));
    onScroll(appState.window, 5, 0); // sideways: nothing
    EXPECT_FLOAT_EQ(appState.viewDistance, start + static_cast<float>(WHEEL_STEP));
}

// The texture view: level 0 from the left edge, then each smaller level beside it, drawn over
// the scene; off, the picture is today's.
TEST_F(LessonShadingTest, TextureViewShowsEveryLevelBesideTheFirst) {
    appState.showTorus = false;
    const Pixels today = drawnScene();
    appState.texture.showTexture = true;
    const Pixels shown = drawnScene();
    // The test texture is square: level 0 is 740 pixels wide, and as tall as the room allows.
    const int y = TextureView::BOTTOM + 2;
    const int x0 = TextureView::MARGIN;
    // The test texture's blue is full everywhere, and the view is not lit.
    EXPECT_EQ(shown.at(x0 + 1, y)[2], 255);
    // Each level starts where the one before ends, half as wide: something drawn there that the
    // scene alone leaves black.
    int levelX = x0;
    for (int width = 740; width >= 8; width /= 2) {
        SCOPED_TRACE(width);
        EXPECT_EQ(shown.at(levelX + width / 2, y)[2], 255);
        levelX += width;
    }
    EXPECT_TRUE(background(shown.at(1495, y))) << "nothing beyond the last level";
    appState.texture.showTexture = false;
    EXPECT_TRUE(drawnScene().rgba == today.rgba);
}

// A knot's views behind the translucent torus show through it as the knot does: the rings and
// the wireframe change as many pixels of the middle place with the torus shown as without it.
TEST_F(LessonShadingTest, TubeViewsShowThroughTheTorus) {
    appState.views = {true, false, true, false, false, true};
    AppliedChanges changes;
    changes.views = true;
    uploadChanges(changes);
    const auto linePixels = [](bool torusShown) {
        appState.showTorus = torusShown;
        appState.views.rings = appState.views.wireframe = false;
        const Pixels plain = drawnScene();
        appState.views.rings = appState.views.wireframe = true;
        const Pixels lined = drawnScene();
        int changed = 0;
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 550; x < 950; ++x) {
                changed += std::memcmp(plain.at(x, y), lined.at(x, y), 3) != 0 ? 1 : 0;
            }
        }
        return changed;
    };
    const int without = linePixels(false);
    const int with = linePixels(true);
    EXPECT_GT(without, 10000);
    EXPECT_GT(with, without * 9 / 10);
    appState.views = {};
}

// The frame view: tangents and both axes in their colours at every ring; the rotation-
// minimising frame differs from the builder's, which carries the spread twist.
TEST_F(LessonShadingTest, FrameViewDrawsBothFramesInTheirColours) {
    appState.showTorus = false;
    appState.views = {false, false, false, false, false, false, true, 0};
    AppliedChanges changes;
    changes.views = true;
    uploadChanges(changes);
    const auto counts = [](const Pixels& frame) {
        std::array<int, 3> count{};
        const float* colours[3] = {TubeViews::TANGENT_COLOUR, TubeViews::FIRST_AXIS_COLOUR,
                                   TubeViews::SECOND_AXIS_COLOUR};
        for (int y = Y0; y < Y1; ++y) {
            for (int x = 0; x < 1500; ++x) {
                const unsigned char* p = frame.at(x, y);
                for (int c = 0; c < 3; ++c) {
                    bool same = true;
                    for (int i = 0; i < 3; ++i) {
                        same = same && std::abs(p[i] - colours[c][i] * 255) < 2;
                    }
                    count[c] += same ? 1 : 0;
                }
            }
        }
        return count;
    };
    const Pixels builder = drawnScene();
    for (const int n : counts(builder)) {
        EXPECT_GT(n, 500);
    }
    appState.views.frameKind = 1;
    const Pixels minimising = drawnScene();
    for (const int n : counts(minimising)) {
        EXPECT_GT(n, 500);
    }
    EXPECT_FALSE(builder.rgba == minimising.rgba);
    appState.views = {};
}

// The marker belongs to the Light tab: a hidden panel has no tab open, so the frame's panel
// step takes the marker away whatever the last shown frame left.
TEST_F(LessonShadingTest, HiddenPanelShowsNoMarker) {
    ASSERT_FALSE(parameterPanel.isShown());
    appState.showLightMarker = true;
    parameterPanel.update();
    EXPECT_FALSE(appState.showLightMarker);
}

// The line a driver's log names, in the forms the drivers write.
TEST(ShaderLogLineTest, FirstLineOfTheLogsForms) {
    const struct {
        const char* log;
        int line;
    } logs[] = {
        {"0:12(5): error: syntax error, unexpected IDENTIFIER", 12},
        {"ERROR: 0:7: 'oops' : undeclared identifier\nERROR: 0:9: x", 7},
        {"0(31) : error C0000: syntax error", 31},
        {"===== Fragment Shader Log =====\n0:3(1): error: x\n", 3},
        {"error: linking with uncompiled/unspecialized shader", 0},
        {"", 0},
        {"10:4(2): not the first string", 0},
    };
    for (const auto& l : logs) {
        EXPECT_EQ(ShaderLog::firstLine(l.log), l.line) << l.log;
    }
}

} // namespace
