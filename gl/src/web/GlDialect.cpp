/*
 * Gives the browser the same calls on OpenGL ES 3.0, making up on the CPU for what it lacks:
 * shader text is rewritten and swizzled texels are expanded before upload.
 */
#include <trefoilknots/gl/GlDialect.h>

#include <glad/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace trefoil::gl {

bool loadEntryPoints(ProcLookup lookup) {
    const int version = gladLoadGLES2(lookup);
    return version != 0 && version >= GLAD_MAKE_VERSION(3, 0);
}

void setShaderSource(unsigned int shader, const char* glsl330) {
    // GLSL ES takes nothing but the version line before it, not even an empty line. High
    // precision, as the desktop computes the lighting.
    std::string source = "#version 300 es\nprecision highp float;\n";
    const char* version = std::strstr(glsl330, "#version");
    if (!version) {
        source += glsl330;
    } else {
        // Keeps what precedes "#version" and resumes at that line's newline: "a\n#version 330
        // core\nb" adds "a\n" and "\nb". Without a newline nothing follows.
        source.append(glsl330, version);
        const char* lineEnd = std::strchr(version, '\n');
        if (lineEnd) {
            source.append(lineEnd);
        }
    }
    // glShaderSource copies the text, so the local string may end with this function.
    const char* const text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
}

const char* panelGlslVersion() {
    return "#version 300 es";
}

void clearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}

float widestLine() {
    float range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    return std::max(1.0f, range[1]);
}

void boundTextureSize(int& width, int& height) {
    width = 0;
    height = 0;
}

void uploadSwizzledR8(int width, int height, const unsigned char* texels, const int swizzle[4]) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            // With swizzle {GL_ONE, GL_ONE, GL_ONE, GL_RED}, texel 80 becomes 255, 255, 255, 80.
            rgba[i * 4 + c] = swizzle[c] == GL_RED ? texels[i] : swizzle[c] == GL_ONE ? 255 : 0;
        }
    }
    // Rows are multiples of 4 bytes, so the default unpack alignment needs no change.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
}

} // namespace trefoil::gl
