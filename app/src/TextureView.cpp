/*
 * Shows a texture's mipmap levels side by side along the bottom of the window, as an overlay that
 * ignores depth. The first draw builds the program and an empty vertex array; later ones reuse
 * them until destroy. Each draw saves the GL bindings it changes and puts them back at the end.
 */
#include <trefoilknots/app/TextureView.h>

#include <trefoilknots/app/ShaderBuild.h>

#include <glad/gl.h>

#include <algorithm>

namespace trefoil {

namespace {

// A quad from the vertex number alone: no buffers.
const char* const VIEW_VERTEX_SHADER = R"(
#version 330
uniform vec4 rect;                      // x0, y0, x1, y1 in normalised device coordinates
out vec2 texCoord;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    texCoord = corner;
    gl_Position = vec4(mix(rect.xy, rect.zw, corner), 0.0, 1.0);
}
)";

// textureLod names the level outright, so the size on screen does not choose it. map0 is never set
// and keeps GL's initial 0, texture unit 0.
const char* const VIEW_FRAGMENT_SHADER = R"(
#version 330
uniform sampler2D map0;
uniform float level;
in vec2 texCoord;
out vec4 fragColor;
void main()
{
    fragColor = vec4(textureLod(map0, texCoord, level).rgb, 1.0);
}
)";

} // namespace

void TextureView::draw(unsigned int texture, int width, int height) {
    if (texture == 0 || width <= 2 * MARGIN || height <= MARGIN + BOTTOM) {
        return;
    }
    // Marked before the build, so a program that fails is not compiled and logged again on every
    // frame.
    if (!tried) {
        tried = true;
        program = ShaderBuild::program(VIEW_VERTEX_SHADER, VIEW_FRAGMENT_SHADER);
        if (program != 0) {
            rectLocation = glGetUniformLocation(program, "rect");
            levelLocation = glGetUniformLocation(program, "level");
            glGenVertexArrays(1, &vertexArray);
        }
    }
    if (program == 0) {
        return;
    }
    GLint previousProgram = 0, previousArray = 0, previousTexture = 0, previousSampler = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    // The texture and sampler queries below answer for the active unit, so unit 0 is selected
    // first.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_SAMPLER_BINDING, &previousSampler);
    const bool depthTested = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glDisable(GL_DEPTH_TEST);

    glBindTexture(GL_TEXTURE_2D, texture);
    // A bound sampler object would override the texture's own filter and wrap settings.
    glBindSampler(0, 0);
    GLint texWidth = 0, texHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &texWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &texHeight);
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    // Level 0 takes half the width, each level after it half the one before: they add up to
    // the width, and each shows at its own size relative to level 0.
    const float room = static_cast<float>(width - 2 * MARGIN);
    // With 512 pixels of room the levels are 256, 128, 64 and so on wide.
    float levelWidth = room / 2;
    float levelHeight = std::min(levelWidth * static_cast<float>(std::max(texHeight, 1)) /
                                     static_cast<float>(std::max(texWidth, 1)),
                                 static_cast<float>(height - MARGIN - BOTTOM));
    float x = MARGIN;
    const auto ndcX = [&](float px) { return px / static_cast<float>(width) * 2 - 1; };
    const auto ndcY = [&](float py) { return py / static_cast<float>(height) * 2 - 1; };
    // Ends when a level would be narrower than a pixel or the texture has no more: for 256 texels,
    // 256 >> 8 is 1 and 256 >> 9 is 0, so level 8 is the last.
    for (int level = 0; levelWidth >= 1 && std::max(texWidth, texHeight) >> level > 0; ++level) {
        const float y = BOTTOM;
        // A wide, flat texture's small levels would fall below a pixel in height and could vanish,
        // hence the minimum of 1.
        glUniform4f(rectLocation, ndcX(x), ndcY(y), ndcX(x + levelWidth),
                    ndcY(y + std::max(levelHeight, 1.0f)));
        glUniform1f(levelLocation, static_cast<float>(level));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        x += levelWidth;
        levelWidth /= 2;
        levelHeight /= 2;
    }

    if (depthTested) {
        glEnable(GL_DEPTH_TEST);
    }
    glBindSampler(0, static_cast<GLuint>(previousSampler));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
}

// GL ignores the name 0, so this may be called before any draw. Clearing tried lets a later draw
// build afresh.
void TextureView::destroy() {
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vertexArray);
    program = vertexArray = 0;
    tried = false;
}

} // namespace trefoil
