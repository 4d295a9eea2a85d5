#include <trefoilknots/app/TextureLoader.h>

#include "tests/support/GlWindow.h"
#include <trefoilknots/image/Png.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace trefoil;

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

GLint levelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLint textureParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLuint boundTexture() {
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

GLint unpackAlignment() {
    GLint value = -1;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &value);
    return value;
}

// Level 0 read back tightly packed in the given format.
Bytes readLevel(int level, GLenum format, std::size_t bytesPerPixel) {
    const std::size_t size = std::size_t(levelParameter(level, GL_TEXTURE_WIDTH)) *
                             levelParameter(level, GL_TEXTURE_HEIGHT) * bytesPerPixel;
    Bytes pixels(size + 16, 0xEE);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    pixels.resize(size);
    return pixels;
}

class TextureLoader : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.ok()) << window.error();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    void TearDown() override {
        if (window.ok()) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
        std::error_code ignored;
        for (const fs::path& file : files) {
            fs::remove(file, ignored);
        }
    }

    // Writes an RGBA image with Png::save into the test's working directory.
    std::string savePng(const std::string& name, int width, int height, const Bytes& rgba) {
        const fs::path file = fs::current_path() / (std::to_string(::getpid()) + "_" + name);
        Png png;
        EXPECT_TRUE(png.save(file.string().c_str(), width, height, 4, rgba.data()))
            << png.getErrorMessage();
        files.push_back(file);
        return file.string();
    }

    // Runs the call between two name generations: GL hands out names in sequence, so any name
    // the call generated (even if deleted again) shows as a gap. Also checks that the call left
    // the binding alone.
    template <typename Call> static void expectNoTextureMade(Call call) {
        GLuint before = 0;
        glGenTextures(1, &before);
        glBindTexture(GL_TEXTURE_2D, before);
        EXPECT_EQ(call(), 0u);
        GLuint after = 0;
        glGenTextures(1, &after);
        EXPECT_EQ(after, before + 1);
        EXPECT_EQ(boundTexture(), before);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &before);
        glDeleteTextures(1, &after);
    }

    GlWindow window{64, 64};
    std::vector<fs::path> files;
};

Bytes pattern(int width, int height) {
    Bytes rgba(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<unsigned char>(i * 29 + 3);
    }
    return rgba;
}

// Draws the whole viewport with one sample of the bound texture at a texture coordinate and
// reads the colour back: what a shader sees, swizzle and filtering included.
class Sampler {
public:
    Sampler() {
        const char* vertexSource = "#version 330 core\n"
                                   "void main() {\n"
                                   "    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1),\n"
                                   "                  float((gl_VertexID & 2) * 2 - 1));\n"
                                   "    gl_Position = vec4(p, 0.0, 1.0);\n"
                                   "}\n";
        const char* fragmentSource = "#version 330 core\n"
                                     "uniform sampler2D map;\n"
                                     "uniform vec2 coord;\n"
                                     "out vec4 color;\n"
                                     "void main() { color = texture(map, coord); }\n";
        program = glCreateProgram();
        for (const auto& [type, source] :
             {std::pair{GL_VERTEX_SHADER, vertexSource}, {GL_FRAGMENT_SHADER, fragmentSource}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        glGenVertexArrays(1, &vertexArray);
    }
    ~Sampler() {
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(program);
    }

    Bytes sample(float s, float t) {
        glViewport(0, 0, 8, 8);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "map"), 0);
        glUniform2f(glGetUniformLocation(program, "coord"), s, t);
        glBindVertexArray(vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Bytes rgba(4);
        glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    GLuint program = 0;
    GLuint vertexArray = 0;
};

} // namespace

TEST_F(TextureLoader, UnreadableFilesMakeNoTexture) {
    const std::string notPng = savePng("not-a-png.png", 1, 1, {1, 2, 3, 4});
    { // overwrite it with text
        FILE* f = std::fopen(notPng.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("plain text", f);
        std::fclose(f);
    }
    for (const char* file :
         {static_cast<const char*>(nullptr), "no-such-grid.png", notPng.c_str()}) {
        SCOPED_TRACE(file ? file : "(null)");
        expectNoTextureMade([file] { return createTextureFromPng(file, true); });
    }
}

TEST_F(TextureLoader, ValidFileGivesBoundTextureWithFullMipmapChain) {
    // 64 x 16: levels 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1.
    const int width = 64;
    const int height = 16;
    const Bytes rgba = pattern(width, height);
    const std::string file = savePng("grid.png", width, height, rgba);
    for (const bool repeat : {true, false}) {
        SCOPED_TRACE(repeat ? "repeat" : "clamp");
        glBindTexture(GL_TEXTURE_2D, 0);
        const GLuint texture = createTextureFromPng(file.c_str(), repeat);
        ASSERT_NE(texture, 0u);
        EXPECT_TRUE(glIsTexture(texture));
        EXPECT_EQ(boundTexture(), texture);

        int level = 0;
        for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
            SCOPED_TRACE(level);
            EXPECT_EQ(levelParameter(level, GL_TEXTURE_WIDTH), w);
            EXPECT_EQ(levelParameter(level, GL_TEXTURE_HEIGHT), h);
            EXPECT_EQ(levelParameter(level, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA);
            if (w == 1 && h == 1) {
                break;
            }
            ++level;
        }
        EXPECT_EQ(level, 6);
        // Nothing beyond the 1 x 1 level.
        EXPECT_EQ(levelParameter(level + 1, GL_TEXTURE_WIDTH), 0);

        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), wrap);

        // The rows go in as they come: the file's top row is the texture's first row (t = 0).
        EXPECT_EQ(readLevel(0, GL_RGBA, 4), rgba);
        glDeleteTextures(1, &texture);
    }
}

// A read started ahead gives the texture a read at the call would: the same pixels and
// parameters, the same refusal for a file that cannot be read. Another file's call neither
// takes it nor loses it.
TEST_F(TextureLoader, ReadAheadGivesTheSameTextureAsAReadAtTheCall) {
    const Bytes first = pattern(8, 4);
    Bytes second = pattern(4, 8);
    std::reverse(second.begin(), second.end());
    const std::string firstFile = savePng("ahead-first.png", 8, 4, first);
    const std::string secondFile = savePng("ahead-second.png", 4, 8, second);

    startReadingPng(firstFile.c_str());
    const GLuint other = createTextureFromPng(secondFile.c_str(), false);
    ASSERT_NE(other, 0u);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), second);
    const GLuint ahead = createTextureFromPng(firstFile.c_str(), false);
    ASSERT_NE(ahead, 0u);
    EXPECT_EQ(boundTexture(), ahead);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 8);
    EXPECT_EQ(levelParameter(3, GL_TEXTURE_WIDTH), 1); // the whole mipmap chain
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), first);
    // Taken once: the next call reads the file again.
    const GLuint again = createTextureFromPng(firstFile.c_str(), true);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), first);
    const GLuint textures[3] = {other, ahead, again};
    glDeleteTextures(3, textures);

    for (const char* unreadable : {"no-such-grid-ahead.png", "."}) {
        SCOPED_TRACE(unreadable);
        startReadingPng(unreadable);
        expectNoTextureMade([unreadable] { return createTextureFromPng(unreadable, true); });
    }
}

// The texture comes from the read made ahead, not from the file as it is at the call: here the
// file is gone by then. (The worker reads a file this small in well under the second given.)
TEST_F(TextureLoader, ReadAheadIsWhatTheTextureShows) {
    const Bytes rgba = pattern(4, 4);
    const std::string file = savePng("ahead-removed.png", 4, 4, rgba);
    startReadingPng(file.c_str());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    fs::remove(file);
    const GLuint texture = createTextureFromPng(file.c_str(), true);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), rgba);
    glDeleteTextures(1, &texture);
}

// Rows of 9 bytes under the default alignment of 4 would be read as 12: every row after the
// first would shift and GL would read past the end of the data.
TEST_F(TextureLoader, OddWidthRgbUploadReadsBackExactly) {
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (const GLint alignment : {4, 8, 2}) {
        SCOPED_TRACE(alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        const GLuint texture = createTextureFromPixels(3, 2, 24, rgb.data(), true);
        ASSERT_NE(texture, 0u);
        EXPECT_EQ(boundTexture(), texture);
        EXPECT_EQ(unpackAlignment(), alignment);
        EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_RGB);
        EXPECT_EQ(readLevel(0, GL_RGB, 3), rgb);
        EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(levelParameter(1, GL_TEXTURE_HEIGHT), 1);
        glDeleteTextures(1, &texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// 32-bit rows of odd width do not meet an alignment of 8.
TEST_F(TextureLoader, RgbaUploadIgnoresAWiderAlignment) {
    const Bytes rgba = pattern(3, 3);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    const GLuint texture = createTextureFromPixels(3, 3, 32, rgba.data(), true);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(unpackAlignment(), 8);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureLoader, GreyUploadIsOneChannelShownAsGrey) {
    const Bytes grey = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}; // 5 x 2, rows of 5 bytes
    const GLuint texture = createTextureFromPixels(5, 2, 8, grey.data(), false);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_R8);
    EXPECT_EQ(readLevel(0, GL_RED, 1), grey);
    EXPECT_EQ(textureParameter(GL_TEXTURE_SWIZZLE_R), GL_RED);
    EXPECT_EQ(textureParameter(GL_TEXTURE_SWIZZLE_G), GL_RED);
    EXPECT_EQ(textureParameter(GL_TEXTURE_SWIZZLE_B), GL_RED);
    EXPECT_EQ(textureParameter(GL_TEXTURE_SWIZZLE_A), GL_ONE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(unpackAlignment(), 4);
    glDeleteTextures(1, &texture);
}

TEST_F(TextureLoader, RefusedPixelsMakeNoTexture) {
    const Bytes pixels(64, 1);
    const struct {
        const char* what;
        int width, height, bitCount;
        const unsigned char* data;
    } cases[] = {
        {"16 bits", 2, 2, 16, pixels.data()},    {"48 bits", 2, 2, 48, pixels.data()},
        {"zero width", 0, 2, 32, pixels.data()}, {"negative height", 2, -1, 32, pixels.data()},
        {"null pixels", 2, 2, 32, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectNoTextureMade(
            [&c] { return createTextureFromPixels(c.width, c.height, c.bitCount, c.data, true); });
    }
}

GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

// The driver's largest side is accepted; one more, either way, is refused before any texture
// is made, as is a valid file twice as wide as the driver allows (32768 x 2 on llvmpipe).
TEST_F(TextureLoader, ImagesWiderOrTallerThanTheDriverAllowsMakeNoTexture) {
    const int largest = maxTextureSize();
    ASSERT_GT(largest, 0);
    const Bytes pixels(std::size_t(largest + 1) * 4, 7);
    const GLuint fits = createTextureFromPixels(largest, 1, 32, pixels.data(), true);
    ASSERT_NE(fits, 0u);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), largest);
    glDeleteTextures(1, &fits);
    // One past the side, far past it, and sides whose products wrap in 32 bits: refused from
    // the sizes alone, the few pixels given never read.
    for (const std::pair<int, int>& size :
         {std::pair{largest + 1, 1}, std::pair{1, largest + 1}, std::pair{largest + 1, largest + 1},
          std::pair{65536, 65536}, std::pair{INT_MAX, 1}, std::pair{1, INT_MAX},
          std::pair{INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        expectNoTextureMade([&] {
            return createTextureFromPixels(size.first, size.second, 32, pixels.data(), true);
        });
    }
    const int wide = 2 * largest;
    const std::string file = savePng("too-wide.png", wide, 2, Bytes(std::size_t(wide) * 8, 90));
    expectNoTextureMade([&file] { return createTextureFromPng(file.c_str(), true); });
}

// The real upload with a size the driver refuses (as it would refuse an image it has no memory
// for), so that the error comes from GL itself.
void GLAD_API_PTR refusedUpload(GLenum target, GLint level, GLint internalFormat, GLsizei,
                                GLsizei height, GLint border, GLenum format, GLenum type,
                                const void* pixels);
PFNGLTEXIMAGE2DPROC realUpload = nullptr;
void GLAD_API_PTR refusedUpload(GLenum target, GLint level, GLint internalFormat, GLsizei,
                                GLsizei height, GLint border, GLenum format, GLenum type,
                                const void* pixels) {
    realUpload(target, level, internalFormat, -1, height, border, format, type, pixels);
}

// An error GL reports for the upload is a failure that leaves no texture and the binding as it
// was; an error left pending by earlier calls is not the upload's.
TEST_F(TextureLoader, AnUploadGlRefusesIsAFailureAndAnEarlierErrorIsNot) {
    const Bytes pixels = pattern(2, 2);
    realUpload = glad_glTexImage2D;
    glad_glTexImage2D = refusedUpload;
    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);
    EXPECT_EQ(createTextureFromPixels(2, 2, 32, pixels.data(), true), 0u);
    glad_glTexImage2D = realUpload;
    EXPECT_EQ(boundTexture(), before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(glIsTexture(before + 1)) << "the refused texture was not deleted";
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &before);

    glEnable(0xFFFF); // GL_INVALID_ENUM, still pending at the call
    const GLuint texture = createTextureFromPixels(2, 2, 32, pixels.data(), true);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(readLevel(0, GL_RGBA, 4), pixels);
    glDeleteTextures(1, &texture);
}

// Sampled at texel centres (magnified, so level 0 with exact weights): t = 0.25 is the file's
// top row, and a grey texture shows as grey with alpha 1.
TEST_F(TextureLoader, ShadersSeeTheImageTopRowAtSmallT) {
    const Bytes rgba = {200, 0, 0, 255, 0, 200, 0, 128, 0, 0, 200, 255, 90, 90, 90, 0};
    const std::string file = savePng("two-by-two.png", 2, 2, rgba);
    const GLuint colour = createTextureFromPng(file.c_str(), true);
    ASSERT_NE(colour, 0u);
    Sampler sampler;
    const float centres[2] = {0.25f, 0.75f};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            const std::size_t at = std::size_t(row * 2 + column) * 4;
            EXPECT_EQ(sampler.sample(centres[column], centres[row]),
                      Bytes(rgba.begin() + at, rgba.begin() + at + 4));
        }
    }
    const Bytes grey = {10, 20, 30, 40};
    const GLuint greyTexture = createTextureFromPixels(2, 2, 8, grey.data(), true);
    ASSERT_NE(greyTexture, 0u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const unsigned char g = grey[i];
        EXPECT_EQ(sampler.sample(centres[i % 2], centres[i / 2]), (Bytes{g, g, g, 255}));
    }
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &greyTexture);
}
