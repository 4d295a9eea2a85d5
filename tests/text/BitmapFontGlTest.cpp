/*
 * Runs the font against a real GL context and compares what it draws, returns and leaves behind
 * with values worked out from its descriptor and sheet. The fixture shares one window across the
 * suite, resets the GL state before each test and gives each test a new font. The pixel tests load
 * a font, set the window size, draw, and read the framebuffer back. Other tests swap glad's
 * function pointers for wrappers that tally each call by name in one shared map and then forward
 * it. The window has to exist before pointers are swapped or a font is loaded.
 */
#include <trefoilknots/text/BitmapFont.h>
#include <trefoilknots/text/BuiltInFont.h>

#include "tests/support/AllocationCounter.h"
#include "tests/support/GlWindow.h"

#include <glad/gl.h>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace trefoil;

namespace {

// Counts the GL calls drawText may make by wrapping glad's entry points while a CallCounting
// is alive.
std::map<std::string, int> callCounts;

// Defines a pointer for the real function and a wrapper that counts, then forwards. The parameter
// fn stands only next to # and ##, so glad's own macro of the same name is not expanded and the
// map key stays the plain name, such as "glDrawArrays".
#define COUNTED(fn, params, args)                                                                  \
    decltype(glad_##fn) real_##fn = nullptr;                                                       \
    void GLAD_API_PTR counted_##fn params {                                                        \
        ++callCounts[#fn];                                                                         \
        real_##fn args;                                                                            \
    }

// A function added here also needs its INSTALL and its RESTORE in CallCounting. Without the first,
// its count stays 0; without the second, the wrapper stays in place after the scope ends.
COUNTED(glUseProgram, (GLuint p), (p))
COUNTED(glActiveTexture, (GLenum t), (t))
COUNTED(glEnable, (GLenum c), (c))
COUNTED(glBlendFunc, (GLenum s, GLenum d), (s, d))
COUNTED(glUniformMatrix4fv, (GLint l, GLsizei n, GLboolean t, const GLfloat* v), (l, n, t, v))
COUNTED(glUniform4fv, (GLint l, GLsizei n, const GLfloat* v), (l, n, v))
COUNTED(glUniform1i, (GLint l, GLint v), (l, v))
COUNTED(glBindVertexArray, (GLuint a), (a))
COUNTED(glBindBuffer, (GLenum t, GLuint b), (t, b))
COUNTED(glBufferData, (GLenum t, GLsizeiptr s, const void* d, GLenum u), (t, s, d, u))
COUNTED(glBindTexture, (GLenum t, GLuint x), (t, x))
COUNTED(glDrawArrays, (GLenum m, GLint f, GLsizei n), (m, f, n))

#define INSTALL(fn)                                                                                \
    real_##fn = glad_##fn;                                                                         \
    glad_##fn = counted_##fn
#define RESTORE(fn) glad_##fn = real_##fn

struct CallCounting {
    // Only one may be alive at a time. A second INSTALL would save the wrapper as the real
    // function, and the wrapper would then call itself without end. It also needs the pointers the
    // window's loader filled in, since the wrappers forward to them.
    CallCounting() {
        callCounts.clear();
        INSTALL(glUseProgram);
        INSTALL(glActiveTexture);
        INSTALL(glEnable);
        INSTALL(glBlendFunc);
        INSTALL(glUniformMatrix4fv);
        INSTALL(glUniform4fv);
        INSTALL(glUniform1i);
        INSTALL(glBindVertexArray);
        INSTALL(glBindBuffer);
        INSTALL(glBufferData);
        INSTALL(glBindTexture);
        INSTALL(glDrawArrays);
    }
    // Puts the saved pointers back but leaves callCounts as it is, so the counts can still be read
    // until the next CallCounting clears them.
    ~CallCounting() {
        RESTORE(glUseProgram);
        RESTORE(glActiveTexture);
        RESTORE(glEnable);
        RESTORE(glBlendFunc);
        RESTORE(glUniformMatrix4fv);
        RESTORE(glUniform4fv);
        RESTORE(glUniform1i);
        RESTORE(glBindVertexArray);
        RESTORE(glBindBuffer);
        RESTORE(glBufferData);
        RESTORE(glBindTexture);
        RESTORE(glDrawArrays);
    }
    // Sums the wrapped functions only; a GL call without a COUNTED line does not show up here.
    static int total() {
        int sum = 0;
        for (const auto& entry : callCounts) {
            sum += entry.second;
        }
        return sum;
    }
    // Looks up with find, so asking adds no entry to the map. A misspelled or unwrapped name also
    // gives 0, so an expected 0 proves something only for a name in the COUNTED list.
    static int of(const char* name) {
        const auto found = callCounts.find(name);
        return found == callCounts.end() ? 0 : found->second;
    }
};

// For states with a single value only. GL_VIEWPORT, for one, writes four integers and would run
// past value, which is why the viewport is read into an array below.
GLint getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class BitmapFontGlTest : public testing::Test {
protected:
    // One window for the whole suite: Xvfb resets when its last client disconnects, and a
    // connection made during that reset fails, so a window per test would make tests flaky.
    static void SetUpTestSuite() { window = new GlWindow(400, 200); }
    // Runs after the last test's font is gone, so the fonts held by the fixture have deleted their
    // GL objects while the context was still there.
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        // On failure this returns before the first GL call and the test body is skipped; without a
        // context the entry points may be null.
        ASSERT_TRUE(window->ok()) << window->error();
        // The framebuffer can differ in size from the 400 x 200 asked for, so pixel positions and
        // buffer sizes below use the measured values.
        glfwGetFramebufferSize(window->get(), &width, &height);
        // Back to the defaults, whatever an earlier test changed.
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // as the application sets it
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // RGBA rows, bottom row first (as GL reads them).
    std::vector<unsigned char> readPixels() const {
        // Four bytes per pixel. No test swaps the buffers, so this reads back what was drawn since
        // the last clear.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void savePng(const std::vector<unsigned char>& bottomUp, const char* file) const {
        std::vector<unsigned char> topDown(bottomUp.size());
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        // Turns the picture over, since PNG rows start at the top: with a height of 200, GL row 0
        // goes to row 199 and row 199 to row 0.
        for (int r = 0; r < height; ++r) {
            std::copy_n(bottomUp.begin() + static_cast<long>(row * r), row,
                        topDown.begin() + static_cast<long>(row * (height - 1 - r)));
        }
        // Opaque, so a viewer shows what the window shows.
        for (std::size_t i = 3; i < topDown.size(); i += 4) {
            topDown[i] = 255;
        }
        // The picture is for people to look at. The result of the write is not checked, so a
        // failed save does not fail the test.
        lodepng_encode32_file(file, topDown.data(), static_cast<unsigned>(width),
                              static_cast<unsigned>(height));
    }

    static inline GlWindow* window = nullptr;
    int width = 0;
    int height = 0;
    BitmapFont font; // destroyed after each test, while the context still exists
};

TEST_F(BitmapFontGlTest, DrawBeforeLoadReturnsZeroWithoutGlCalls) {
    EXPECT_TRUE(font.getTextureIds().empty());
    EXPECT_EQ(font.getVbo(), 0u);
    EXPECT_EQ(font.getVao(), 0u);
    EXPECT_EQ(font.getProgram(), 0u);
    {
        // The inner block limits the counting to the two draws. Null text is tried as well, and
        // neither call may reach a wrapped GL function.
        CallCounting counting;
        EXPECT_EQ(font.drawText(10.0f, 10.0f, "abc"), 0);
        EXPECT_EQ(font.drawText(10.0f, 10.0f, nullptr), 0);
        EXPECT_EQ(CallCounting::total(), 0);
    }
    EXPECT_EQ(font.getTextWidth("abc"), 0);
}

TEST_F(BitmapFontGlTest, LoadBuildsProgramAndFindsUniformsSilently) {
    // Either argument being null must make the load fail before a program is built, so the id is
    // still 0 afterwards.
    EXPECT_FALSE(font.loadFont(nullptr, bitmapCourier20));
    EXPECT_FALSE(font.loadFont(fntCourier20, nullptr));
    EXPECT_EQ(font.getProgram(), 0u);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, ""); // no "===== ... Log =====" header: both shaders compiled and linked

    const unsigned program = font.getProgram();
    ASSERT_NE(program, 0u);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // glGetUniformLocation gives -1 for a name that is missing or was optimised away, so a
    // location of 0 or more means the linked program really uses the uniform.
    EXPECT_GE(font.getUniformMatrixModelViewProjection(), 0);
    EXPECT_GE(font.getUniformMaterialDiffuse(), 0);
    EXPECT_GE(font.getUniformMap0(), 0);
    EXPECT_EQ(font.getUniformMatrixModelViewProjection(),
              glGetUniformLocation(program, "matrixModelViewProjection"));
    EXPECT_EQ(font.getUniformMaterialDiffuse(), glGetUniformLocation(program, "materialDiffuse"));
    EXPECT_EQ(font.getUniformMap0(), glGetUniformLocation(program, "map0"));
    // SetUp left program 0 current, and loading must leave it so.
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A second load keeps the program and buffers, replaces the one texture.
    const unsigned vao = font.getVao();
    const unsigned vbo = font.getVbo();
    // This descriptor gives nothing but a base. The empty glyph map at the end shows that the
    // glyphs of the first load are dropped, not merged with the new ones.
    ASSERT_TRUE(font.loadFont("common base=9\n", bitmapCourier20));
    EXPECT_EQ(font.getProgram(), program);
    EXPECT_EQ(font.getVao(), vao);
    EXPECT_EQ(font.getVbo(), vbo);
    ASSERT_EQ(font.getTextureIds().size(), 1u);
    EXPECT_TRUE(glIsTexture(font.getTextureIds()[0]));
    EXPECT_EQ(font.getLineHeight(), 20);
    EXPECT_EQ(font.getBase(), 9);
    EXPECT_TRUE(font.getDescriptor().getChars().empty());
}

TEST_F(BitmapFontGlTest, DestructorDeletesEveryObject) {
    unsigned program = 0, vao = 0, vbo = 0, texture = 0;
    {
        BitmapFont local;
        ASSERT_TRUE(local.loadFont(fntCourier20, bitmapCourier20));
        program = local.getProgram();
        vao = local.getVao();
        vbo = local.getVbo();
        texture = local.getTextureIds().at(0);
        // Checked while the font is alive, so that the false answers after the block can only come
        // from deletion.
        EXPECT_TRUE(glIsProgram(program) && glIsVertexArray(vao) && glIsBuffer(vbo) &&
                    glIsTexture(texture));
    }
    // A program still in use would only be marked for deletion and glIsProgram would go on saying
    // true, so this also needs the font to have left no program current.
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsTexture(texture));
}

// Every glyph of the built-in font, drawn in white at scale 1, must show its sheet pixels
// exactly, at origins snapped to whole pixels; nothing else may be lit.
TEST_F(BitmapFontGlTest, GlyphsReproduceTheSheetPixelForPixel) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setWindowSize(width, height);
    // The application culls back faces; the glyph quads face the viewer.
    glEnable(GL_CULL_FACE);

    std::string all;
    // 32 to 126 gives 95 characters and 160 to 255 gives 96, 191 in all. Codes 127 to 159 have no
    // glyph in the built-in font.
    for (int c = 32; c <= 255; ++c) {
        if (c <= 126 || c >= 160) {
            all += static_cast<char>(c);
        }
    }
    struct Line {
        float x, y;       // origin passed in
        int snapX, snapY; // where it must land
        std::string text;
    };
    // The snapped values are int(v + 0.5): 20.6 gives 21, 45.49 gives 45 and 95.5 gives 96. For
    // -1.7 the sum is -1.2, which truncates toward zero to -1, where rounding to nearest would
    // give -2. Snapped origins lie at least 24 pixels apart, so the 20-pixel lines do not touch.
    std::vector<Line> lines = {
        {10.4f, 20.6f, 10, 21, ""},     {3.5f, 45.49f, 4, 45, ""},  {0.0f, 70.0f, 0, 70, ""},
        {20.2f, 95.5f, 20, 96, ""},     {7.7f, 120.3f, 8, 120, ""}, {1.0f, 145.0f, 1, 145, ""},
        {-1.7f, 175.0f, -1, 175, "Wg"},
    };
    // Spreads the 191 characters over the first six lines. Five take 32 and the sixth the 31 that
    // remain, as substr stops at the end of the string. At 10 pixels each, a full line is 320 wide
    // and fits the window.
    for (std::size_t i = 0; i < 6; ++i) {
        lines[i].text = all.substr(i * 32, 32);
    }

    std::vector<unsigned char> expected(static_cast<std::size_t>(width * height), 0);
    for (const Line& line : lines) {
        // Each glyph of this font advances by 10, so the width returned follows from the length
        // alone.
        EXPECT_EQ(font.drawText(line.x, line.y, line.text.c_str()),
                  10 * static_cast<int>(line.text.size()));
        int pen = 0;
        // Reading the bytes as unsigned char brings back the ids above 127, which a signed char
        // would hold as negative numbers. Kerning is left out of the pen because the built-in font
        // has none.
        for (unsigned char byte : line.text) {
            const FontChar& g = font.getDescriptor().getChars().at(byte);
            const int left = line.snapX + pen + g.xoffset;
            // This is the edge above the glyph's first row, so that row lies one lower. With an
            // origin of 21, a base of 15 and a yoffset of 3 the edge is at 33 and the first row
            // fills y = 32.
            const int top = line.snapY + font.getBase() - g.yoffset; // window y, upwards
            for (int j = 0; j < g.height; ++j) {
                for (int i = 0; i < g.width; ++i) {
                    const int wx = left + i;
                    const int wy = top - 1 - j; // sheet rows go down, window rows up
                    // The last line starts left of the window, so part of a glyph may be cut off
                    // there; GL clips it and the prediction has to do the same.
                    if (wx < 0 || wy < 0 || wx >= width || wy >= height) {
                        continue;
                    }
                    unsigned char& e = expected[static_cast<std::size_t>(wy * width + wx)];
                    // Rectangles of neighbouring glyphs may cross. Blending leaves the pixel alone
                    // where coverage is 0 and covers it where coverage is 255, so the larger value
                    // is the one that shows. This holds because the sheet has no values in
                    // between.
                    e = std::max(e, bitmapCourier20[(g.y + j) * BUILT_IN_SHEET_WIDTH + g.x + i]);
                }
            }
            pen += g.xadvance;
        }
    }
    const std::vector<unsigned char> pixels = readPixels();
    savePng(pixels, "text-glyphs.png");

    int mismatches = 0;
    int ink = 0;
    for (int wy = 0; wy < height; ++wy) {
        for (int wx = 0; wx < width; ++wx) {
            const std::size_t p = static_cast<std::size_t>(wy * width + wx);
            const unsigned char want = expected[p];
            ink += want != 0;
            // Alpha is not compared. White text on a black clear makes red, green and blue each
            // equal to the coverage.
            for (int channel = 0; channel < 3; ++channel) {
                if (pixels[p * 4 + static_cast<std::size_t>(channel)] != want) {
                    // Counts each channel that differs but prints only the first five, so a
                    // shifted glyph does not flood the log.
                    if (++mismatches <= 5) {
                        ADD_FAILURE()
                            << "pixel " << wx << "," << wy << " channel " << channel << " is "
                            << int(pixels[p * 4 + channel]) << ", want " << int(want);
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Guards against an empty prediction, which a blank window would match.
    EXPECT_GT(ink, 2000);
}

TEST_F(BitmapFontGlTest, TurnedAndScaledTextTurnsAboutItsOriginThenScales) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setWindowSize(width, height);
    // The ink of one glyph, in string space (x right, y up from the line's bottom).
    const FontChar& g = font.getDescriptor().getChars().at('L');
    // The bounds start inside out, so the first inked pixel sets all four. A glyph without ink
    // would leave inkLeft above inkRight, which the assertion below catches.
    int inkLeft = g.width, inkRight = 0, inkTop = 0, inkBottom = g.height;
    for (int j = 0; j < g.height; ++j) {
        for (int i = 0; i < g.width; ++i) {
            if (bitmapCourier20[(g.y + j) * BUILT_IN_SHEET_WIDTH + g.x + i] != 0) {
                inkLeft = std::min(inkLeft, i);
                // The upper bounds are one past the last inked pixel, so they are edges, not pixel
                // numbers. Rows count downwards in the sheet: inkBottom is the smallest row and
                // thus the upper edge on screen, which is why y1 is made from it and y0 from
                // inkTop.
                inkRight = std::max(inkRight, i + 1);
                inkBottom = std::min(inkBottom, j);
                inkTop = std::max(inkTop, j + 1);
            }
        }
    }
    ASSERT_LT(inkLeft, inkRight);
    const float top = static_cast<float>(font.getBase() - g.yoffset);
    const float x0 = static_cast<float>(g.xoffset + inkLeft);
    const float x1 = static_cast<float>(g.xoffset + inkRight);
    const float y0 = top - static_cast<float>(inkTop);
    const float y1 = top - static_cast<float>(inkBottom);

    // Uneven scales tell the two orders apart. At 90 degrees and 2 x 1, the point (3, 10) turns to
    // (-10, 3) and scales to (-20, 3), landing on (180, 103). Scaling first would give (6, 10),
    // then (-10, 6), landing on (190, 106).
    const struct {
        float angle, scaleX, scaleY;
    } cases[] = {{0, 2, 3}, {90, 2, 1}, {-90, 1, 3}, {180, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.angle << " degrees, scale " << c.scaleX << " x " << c.scaleY);
        glClear(GL_COLOR_BUFFER_BIT);
        font.setAngle(c.angle);
        font.setScale(c.scaleX, c.scaleY);
        font.drawText(200, 100, "L");
        const std::vector<unsigned char> pixels = readPixels();

        // Each corner of the ink turned about the origin, then scaled, then moved to (200, 100).
        const double a = c.angle * M_PI / 180;
        // Turning can swap or mirror the edges, so the box is rebuilt from all four corners. Its
        // limits start far outside the window on the wrong side, so the first corner replaces
        // them.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, up = -1e9f;
        for (float x : {x0, x1}) {
            for (float y : {y0, y1}) {
                const float wx = 200 + c.scaleX * float(x * std::cos(a) - y * std::sin(a));
                const float wy = 100 + c.scaleY * float(x * std::sin(a) + y * std::cos(a));
                left = std::min(left, wx);
                right = std::max(right, wx);
                bottom = std::min(bottom, wy);
                up = std::max(up, wy);
            }
        }
        int seenLeft = width, seenRight = 0, seenBottom = height, seenUp = 0;
        for (int wy = 0; wy < height; ++wy) {
            for (int wx = 0; wx < width; ++wx) {
                // The text is white on black, so the red channel alone tells lit from unlit.
                if (pixels[static_cast<std::size_t>(wy * width + wx) * 4] != 0) {
                    seenLeft = std::min(seenLeft, wx);
                    seenRight = std::max(seenRight, wx + 1);
                    seenBottom = std::min(seenBottom, wy);
                    seenUp = std::max(seenUp, wy + 1);
                }
            }
        }
        // One pixel of slack, since an edge that falls on or near a pixel centre may light the
        // pixel on either side.
        EXPECT_NEAR(seenLeft, left, 1.0f);
        EXPECT_NEAR(seenRight, right, 1.0f);
        EXPECT_NEAR(seenBottom, bottom, 1.0f);
        EXPECT_NEAR(seenUp, up, 1.0f);
    }
}

TEST_F(BitmapFontGlTest, ColourIsBlendedWithCoverageAsAlpha) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setWindowSize(width, height);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Over the opaque blue clear, full coverage gives red 1.0 * 0.5 * 255 = 127.5, green 0.5 * 0.5
    // * 255 = 63.75 and blue, from the background alone, 1.0 * 0.5 * 255 = 127.5.
    const float orange[4] = {1.0f, 0.5f, 0.0f, 0.5f};
    font.setColor(orange);
    font.setColor(nullptr); // changes nothing
    font.drawText(50.0f, 50.0f, "_");
    const FontChar& underscore = font.getDescriptor().getChars().at('_');
    // A pixel in the middle of the underscore's ink, and one beside the text.
    const int wx = 50 + underscore.xoffset + underscore.width / 2;
    const int wy = 50 + font.getBase() - underscore.yoffset - 1;
    // The sampled pixel lies in the glyph's top row, halfway across. It must have full coverage in
    // the sheet, or the colours expected below would not hold.
    ASSERT_EQ(
        bitmapCourier20[underscore.y * BUILT_IN_SHEET_WIDTH + underscore.x + underscore.width / 2],
        255);
    unsigned char pixel[4] = {};
    glReadPixels(wx, wy, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // colour * alpha + background * (1 - alpha)
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[1], 64, 1);
    EXPECT_NEAR(pixel[2], 128, 1);
    // Five rows above the underscore's top row lies outside its quad, so the clear colour must be
    // unchanged there.
    glReadPixels(wx, wy + 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[2], 255);
}

TEST_F(BitmapFontGlTest, LeavesTheDocumentedState) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setWindowSize(width, height);
    // Starts from the opposite of what drawing must leave, so that the checks on blending and the
    // texture unit cannot pass by chance. The depth test and the halved viewport are set to show
    // that they are left alone.
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glViewport(0, 0, width / 2, height / 2);

    font.drawText(5.0f, 5.0f, "Hi");

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInt(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_BLEND_SRC_ALPHA), GL_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_BLEND_DST_ALPHA), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    EXPECT_EQ(getInt(GL_VERTEX_ARRAY_BINDING), 0);
    EXPECT_EQ(getInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), 0);
    // The vertex buffer stays bound. Its binding is not part of the vertex array object, so
    // unbinding that does not clear it, and callers have to expect it.
    EXPECT_EQ(getInt(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(font.getVbo()));
    // Not the font's business:
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], width / 2);
    EXPECT_EQ(viewport[3], height / 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BitmapFontGlTest, OneBufferUpdateAndDrawPerByte) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    CallCounting counting;
    // The newline has no glyph in this font: it adds nothing to the width, 3 * 10 = 30, yet still
    // costs an upload and a draw, as the space does.
    EXPECT_EQ(font.drawText(0.0f, 0.0f, "a b\n"), 30);
    EXPECT_EQ(CallCounting::of("glDrawArrays"), 4);
    EXPECT_EQ(CallCounting::of("glBufferData"), 4);

    // Clears the tally while the wrappers stay in place, so the next counts belong to the empty
    // string alone.
    callCounts.clear();
    EXPECT_EQ(font.drawText(0.0f, 0.0f, ""), 0);
    EXPECT_EQ(CallCounting::of("glDrawArrays"), 0);
    EXPECT_EQ(CallCounting::of("glUseProgram"), 2); // the font's program, then none
    EXPECT_EQ(CallCounting::of("glBindVertexArray"), 2);
}

TEST_F(BitmapFontGlTest, DrawingMakesNoHeapAllocation) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setWindowSize(width, height);
    // Ends in a Latin-1 byte above 127, so a lookup with such an id is held to the rule as well.
    const char* text = "Vertices: 12345  Indices: 67890 \xE9";
    font.drawText(1.0f, 1.0f, text); // the driver may build its shader variants here
    // Waits for the first draw to finish, so its work does not run on into the counted stretch.
    // The counter is one for all threads and counts calls to operator new, not direct calls to
    // malloc.
    glFinish();
    allocation_counter::start();
    const int drawn = font.drawText(1.0f, 30.0f, text);
    const int measured = font.getTextWidth(text);
    EXPECT_EQ(allocation_counter::stop(), 0);
    EXPECT_EQ(drawn, measured);
}

TEST_F(BitmapFontGlTest, GlyphOnPageWithoutTextureOnlyAdvances) {
    // One sheet means one texture, for page 0. Page 1 is past the end and page -1 below the start;
    // id 67 names no page and is the one drawn. All three still advance by 5, which makes 15.
    const unsigned char sheet[4] = {255, 255, 255, 255};
    ASSERT_TRUE(font.loadFont("common scaleW=4 scaleH=1 base=1\n"
                              "char id=65 width=4 height=1 xadvance=5 page=1\n"
                              "char id=66 width=4 height=1 xadvance=5 page=-1\n"
                              "char id=67 width=4 height=1 xadvance=5\n",
                              sheet));
    font.setWindowSize(width, height);
    CallCounting counting;
    EXPECT_EQ(font.drawText(0.0f, 0.0f, "ABC"), 15);
    EXPECT_EQ(CallCounting::of("glDrawArrays"), 1);
    EXPECT_EQ(font.getTextWidth("ABC"), 15);
}

// The sheet's rows are packed; a width that is not a multiple of 4 must still upload right,
// and the caller's unpack alignment must survive.
TEST_F(BitmapFontGlTest, NarrowSheetUploadsUnpadded) {
    // With an alignment of 4, GL would look for the second row at byte 4 instead of 3 and read
    // 255, 0, 0 where 0, 255, 0 belongs. The third row would start at byte 8 and run past the
    // array.
    const unsigned char sheet[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255}; // a diagonal, 3 x 3
    ASSERT_TRUE(font.loadFont("common scaleW=3 scaleH=3 base=3\n"
                              "char id=65 width=3 height=3 xadvance=3\n",
                              sheet));
    EXPECT_EQ(getInt(GL_UNPACK_ALIGNMENT), 4);
    font.setWindowSize(width, height);
    font.drawText(10.0f, 10.0f, "A");
    unsigned char pixels[3 * 3 * 4] = {};
    glReadPixels(10, 10, 3, 3, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    for (int j = 0; j < 3; ++j) {     // sheet row, top first
        for (int i = 0; i < 3; ++i) { // column
            // The base of 3 puts the top edge at y = 13, so sheet row 0 is window row 12, the last
            // of the three rows read.
            const int readRow = 2 - j;
            EXPECT_EQ(pixels[(readRow * 3 + i) * 4], sheet[j * 3 + i]) << i << "," << j;
        }
    }
}

TEST_F(BitmapFontGlTest, DrawTextReturnsTheMeasuredWidth) {
    BitmapFont kerned;
    // A blank sheet will do, as only widths are compared here.
    const unsigned char sheet[4] = {};
    ASSERT_TRUE(kerned.loadFont("common scaleW=4 scaleH=1\nchar id=65 xadvance=10\n"
                                "char id=86 xadvance=9 xoffset=-3\nchar id=233 xadvance=7\n"
                                "kerning first=65 second=86 amount=-2\n"
                                "kerning first=0 second=86 amount=4\n",
                                sheet));
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    // The texts bring in an empty string, bytes above 127, kerned pairs, and bytes such as 0x01
    // and 0x80 that have no glyph in either font. One starts with V, where the pair with first=0
    // would count if a walk began with a previous id of 0; drawing and measuring must agree on
    // that.
    const char* const texts[] = {"",           "Hello, world", "\xA0\xE9\xFF",
                                 "two\nlines", "AVAV",         "V\xE9\x01\x80"};
    for (BitmapFont* f : {&font, &kerned}) {
        // Fractions show whether both round at the same point. For "AV" in the kerned font at
        // 2.25, the whole width is 17 * 2.25 = 38.25, so 38, while rounding each step gives 23 +
        // 16 = 39.
        for (float scale : {1.0f, 1.5f, 0.75f, 2.25f}) {
            f->setScale(scale, 1.0f);
            for (const char* text : texts) {
                SCOPED_TRACE(testing::PrintToString(std::string(text)) + " at " +
                             std::to_string(scale));
                EXPECT_EQ(f->drawText(3.3f, 4.4f, text), f->getTextWidth(text));
            }
        }
    }
    kerned.setScale(1.0f, 1.0f);
    // 10 + 9 - 2. The xoffset of -3 moves the quad of the V but not the pen, so it does not count.
    EXPECT_EQ(kerned.getTextWidth("AV"), 17);
}

// The measure is the descriptor's at the font's horizontal scale; the vertical scale and the
// angle, which only turn and stretch the quads, do not enter it.
TEST_F(BitmapFontGlTest, WidthTakesOnlyTheHorizontalScale) {
    ASSERT_TRUE(font.loadFont(fntCourier20, bitmapCourier20));
    font.setScale(1.5f, 3.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 45); // 30 * 1.5 + 0.5 = 45.5, truncated
    // A vertical scale of 0 flattens the quads but must leave the width alone.
    font.setScale(1.25f, 0.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 38); // 37.5 + 0.5
    font.setAngle(90.0f);
    EXPECT_EQ(font.getTextWidth("abc"), 38);
    font.setScale(Vector2(-1.0f, 1.0f));
    EXPECT_EQ(font.getTextWidth("abc"), -29); // -30 + 0.5 truncates toward zero
    EXPECT_EQ(font.getTextWidth(nullptr), 0);
}

TEST_F(BitmapFontGlTest, ProjectionMapsWindowCornersToClipCorners) {
    font.setWindowSize(1500, 500);
    const float* m = font.getProjection().get();
    // Column-major: clip = M * (x, y, 0, 1).
    auto clip = [m](float x, float y, int row) {
        // The z column is left out because text lies at z = 0. For x the matrix must come to 2 /
        // 1500 * x - 1, so 0 gives -1 and 1500 gives 1.
        return m[row] * x + m[4 + row] * y + m[12 + row];
    };
    EXPECT_FLOAT_EQ(clip(1500, 500, 0), 1.0f);
    EXPECT_FLOAT_EQ(clip(1500, 500, 1), 1.0f);
    EXPECT_FLOAT_EQ(clip(0, 0, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip(0, 0, 1), -1.0f);
    EXPECT_EQ(m[10], -1.0f);
    EXPECT_EQ(m[15], 1.0f);
}

} // namespace
