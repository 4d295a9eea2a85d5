/*
 * Forwards each call to desktop OpenGL through glad and keeps no state of its own; loadEntryPoints
 * must succeed first, because the gl functions used here are pointers that glad fills in.
 */
#include <trefoilknots/gl/GlDialect.h>

#include <glad/gl.h>

#include <algorithm>

namespace trefoil::gl {

bool loadEntryPoints(ProcLookup lookup) {
    // Zero means nothing loaded; otherwise major and minor are packed in order, so 4.1 passes and
    // 3.2 fails.
    const int version = gladLoadGL(lookup);
    return version != 0 && version >= GLAD_MAKE_VERSION(3, 3);
}

void setShaderSource(unsigned int shader, const char* glsl330) {
    glShaderSource(shader, 1, &glsl330, nullptr);
}

const char* panelGlslVersion() {
    return "#version 330 core";
}

void clearDepth(double depth) {
    glClearDepth(depth);
}

float widestLine() {
    float range[2] = {1, 1};
    glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, range);
    GLint contextFlags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &contextFlags);
    // The reported range may exceed 1 even where glLineWidth rejects it, so the flag overrides the
    // range.
    const bool forwardCompatible = (contextFlags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) != 0;
    return forwardCompatible ? 1.0f : std::max(1.0f, range[1]);
}

void boundTextureSize(int& width, int& height) {
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    width = w;
    height = h;
}

void uploadSwizzledR8(int width, int height, const unsigned char* texels, const int swizzle[4]) {
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // At the default alignment of 4, a row 5 texels wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

} // namespace trefoil::gl
