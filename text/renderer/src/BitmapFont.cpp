/*
 * Draws text as textured quads from a glyph sheet and a text descriptor. loadFont builds the GL
 * objects, parses the descriptor, uploads the sheet and derives each glyph's texture coordinates;
 * drawText then walks the string and issues one draw call per glyph. Colour, scale, angle and
 * projection are plain members that the setters store without touching GL, so they take effect at
 * the next drawText. Loading and drawing need a current GL context with its entry points loaded,
 * while getTextWidth needs only the parsed descriptor.
 */
#include <trefoilknots/text/BitmapFont.h>

#include <trefoilknots/gl/GlDialect.h>

#include <glad/gl.h>

#include <cmath>
#include <cstring>
#include <iostream>

namespace trefoil {

namespace {

// The quad of the glyph being drawn, shared by every font: left-top, left-bottom, right-top,
// right-bottom, each x, y, z, s, t. Zero-initialised static storage, no constructor runs.
float quadVertices[20];

const char* const VERTEX_SHADER_SOURCE = R"(
// GLSL version (OpenGL 3.3)
#version 330
// uniforms
uniform mat4 matrixModelViewProjection;
// vertex attribs (input)
layout(location=0) in vec3 vertexPosition;
layout(location=1) in vec2 vertexTexCoord;
// varyings (output)
out vec2 texCoord0;
void main()
{
    texCoord0 = vertexTexCoord;
    gl_Position = matrixModelViewProjection * vec4(vertexPosition, 1.0);
}
)";

// The sampled texel is white with the glyph's coverage as alpha, so the product is the text colour
// with its alpha scaled by coverage. Coverage 0 gives alpha 0 and the blend leaves the background
// as it was.
const char* const FRAGMENT_SHADER_SOURCE = R"(
// GLSL version (OpenGL 3.3)
#version 330
// uniforms
uniform vec4 materialDiffuse;           // material diffuse color
uniform sampler2D map0;                 // texture map #1
// varyings (input)
in vec2 texCoord0;
// output
out vec4 fragColor;
void main()
{
    fragColor = texture(map0, texCoord0) * materialDiffuse;
}
)";

// Longer logs are cut to this many bytes, terminator included.
constexpr int LOG_SIZE = 2048;

// Returns whether the shader compiled, and prints the log only on failure. The buffer starts
// zeroed, so it prints as an empty string if the driver writes nothing.
bool printShaderLog(unsigned shader, const char* header) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetShaderInfoLog(shader, LOG_SIZE, nullptr, log);
    std::cout << header << log << '\n' << std::flush;
    return false;
}

} // namespace

BitmapFont::BitmapFont() = default;

BitmapFont::~BitmapFont() {
    deleteTextures();
    // A font that was only parsed never loaded the entry points; one destroyed after its
    // context is gone passes names that GL ignores without a current context.
    if (vbo != 0 && glad_glDeleteBuffers != nullptr) {
        glDeleteBuffers(1, &vbo);
    }
    if (vao != 0 && glad_glDeleteVertexArrays != nullptr) {
        glDeleteVertexArrays(1, &vao);
    }
    if (program != 0 && glad_glDeleteProgram != nullptr) {
        glDeleteProgram(program);
    }
}

// Emptying the list also makes drawText return 0 until loadFont adds a texture again.
void BitmapFont::deleteTextures() {
    for (unsigned id : textureIds) {
        if (id != 0 && glad_glDeleteTextures != nullptr) {
            glDeleteTextures(1, &id);
        }
    }
    textureIds.clear();
}

// Null arguments leave the font as it was. A second call reuses the program, vertex array and
// buffer but replaces the texture and the glyphs. The bitmap must hold scaleW x scaleH bytes, one
// per texel, as given by the descriptor's "common" line.
bool BitmapFont::loadFont(const char* descriptorText, const unsigned char* bitmap) {
    if (descriptorText == nullptr || bitmap == nullptr) {
        return false;
    }
    // A failed build has already logged its reasons; the font still loads, it just draws
    // nothing visible.
    initShader();
    initVertexArray();
    deleteTextures();
    // Must come before createTexture, which takes the sheet size from the descriptor, and before
    // computeTexCoords, which needs the glyph rectangles and texel sizes.
    descriptor.parse(descriptorText);
    // The single texture has index 0, so only glyphs with page 0 are visible.
    textureIds.push_back(createTexture(bitmap));
    descriptor.computeTexCoords();
    return true;
}

bool BitmapFont::initShader() {
    if (program != 0) {
        return true;
    }
    const unsigned vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const unsigned fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    program = glCreateProgram();

    gl::setShaderSource(vertexShader, VERTEX_SHADER_SOURCE);
    gl::setShaderSource(fragmentShader, FRAGMENT_SHADER_SOURCE);
    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);
    printShaderLog(vertexShader, "===== Vertex Shader Log =====\n");
    printShaderLog(fragmentShader, "===== Fragment Shader Log =====\n");

    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glUseProgram(program);
    // Locations exist only once the program is linked, hence the lookup after glLinkProgram.
    uniformMatrixModelViewProjection = glGetUniformLocation(program, "matrixModelViewProjection");
    uniformMaterialDiffuse = glGetUniformLocation(program, "materialDiffuse");
    uniformMap0 = glGetUniformLocation(program, "map0");
    glUseProgram(0);
    // Flagged for deletion; they live on while attached to the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        return true;
    }
    char log[LOG_SIZE] = {};
    glGetProgramInfoLog(program, LOG_SIZE, nullptr, log);
    std::cout << "===== GLSL Program Log =====\n" << log << '\n' << std::flush;
    return false;
}

// The vertex array remembers the attribute layout and the buffer each attribute reads, so drawText
// only has to bind the vertex array before drawing.
void BitmapFont::initVertexArray() {
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
    }
    glBindVertexArray(vao);
    if (vbo == 0) {
        glGenBuffers(1, &vbo);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // One vertex is five floats, 20 bytes: position at offset 0, texture coordinates at offset 12.
    constexpr GLsizei stride = 5 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // Unbound after the vertex array; the attributes keep their buffer, since
    // glVertexAttribPointer recorded it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

unsigned BitmapFont::createTexture(const unsigned char* bitmap) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Keeps a glyph's edge from sampling texels on the far side of the sheet when the text is
    // scaled or turned.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // White glyphs whose coverage is their alpha. The sheet's rows follow each other without
    // padding: the upload takes them byte-aligned and puts the caller's alignment back.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    gl::uploadSwizzledR8(descriptor.getScaleW(), descriptor.getScaleH(), bitmap, swizzle);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}

// Draws with (x, y) as the left end of the baseline, y growing upwards, and returns the scaled
// advance in pixels. Null text or a font without a texture draws nothing and returns 0.
int BitmapFont::drawText(float x, float y, const char* text) {
    if (text == nullptr || textureIds.empty()) {
        return 0;
    }
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Whole-pixel origin, so nearest sampling at scale 1 copies the sheet exactly.
    Matrix4 model;
    model.rotate(textAngle, 0.0f, 0.0f, 1.0f);
    model.scale(textScale[0], textScale[1], 1.0f);
    // An x of 10.6 becomes trunc(11.1) = 11.
    model.translate(std::trunc(x + 0.5f), std::trunc(y + 0.5f), 0.0f);
    const Matrix4 matrixModelViewProjection = projection * model;
    glUniformMatrix4fv(uniformMatrixModelViewProjection, 1, GL_FALSE,
                       matrixModelViewProjection.get());
    glUniform4fv(uniformMaterialDiffuse, 1, color);
    glUniform1i(uniformMap0, 0);
    glBindVertexArray(vao);

    const long long pen = descriptor.walkText(text, [this](long long pen, const FontChar& glyph) {
        // A glyph on a page without a texture draws nothing; it still advances the pen.
        if (glyph.page < 0 || static_cast<std::size_t>(glyph.page) >= textureIds.size()) {
            return;
        }
        const float left = static_cast<float>(pen + glyph.xoffset);
        // The descriptor measures yoffset down from the top of the line, while y here grows up
        // from the baseline. With base 15, yoffset 3 and height 12, top is 12 and bottom is 0, so
        // the glyph stands on the baseline; a taller one reaches below it.
        const float top = static_cast<float>(descriptor.getBase() - glyph.yoffset);
        const float bottom = top - static_cast<float>(glyph.height);
        const float right = left + static_cast<float>(glyph.width);
        const float quad[20] = {
            left,  top,    0.0f, glyph.texLeft,  glyph.texTop,    // left-top
            left,  bottom, 0.0f, glyph.texLeft,  glyph.texBottom, // left-bottom
            right, top,    0.0f, glyph.texRight, glyph.texTop,    // right-top
            right, bottom, 0.0f, glyph.texRight, glyph.texBottom, // right-bottom
        };
        std::memcpy(quadVertices, quad, sizeof(quadVertices));
        // The vertex array does not store the GL_ARRAY_BUFFER binding, so the upload has to bind
        // the buffer itself.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quadVertices), quadVertices, GL_DYNAMIC_DRAW);
        glBindTexture(GL_TEXTURE_2D, textureIds[static_cast<std::size_t>(glyph.page)]);
        // The strip's triangles are left-top, left-bottom, right-top and left-bottom, right-top,
        // right-bottom; the order of the vertices in quad matters.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    });

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    // The same rounding as getTextWidth: a pen of 30 at scale 1.5 gives 45.5, truncated to 45. The
    // angle plays no part.
    return FontDescriptor::scaledWidth(pen, textScale[0]);
}

int BitmapFont::getTextWidth(const char* text) const {
    return descriptor.textWidth(text, textScale[0]);
}

// Maps pixels to clip space with the origin at the bottom left: at width 800, x = 0 goes to -1 and
// x = 800 to 1. Call it again whenever the viewport size changes. Both sizes must be non-zero, as
// they are divisors.
void BitmapFont::setWindowSize(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    projection = Matrix4(2.0f / w, 0.0f, 0.0f, 0.0f, //
                         0.0f, 2.0f / h, 0.0f, 0.0f, //
                         0.0f, 0.0f, -1.0f, 0.0f,    //
                         -1.0f, -1.0f, 0.0f, 1.0f);
}

void BitmapFont::setColor(float r, float g, float b, float a) {
    color[0] = r;
    color[1] = g;
    color[2] = b;
    color[3] = a;
}

// Reads four floats; null keeps the current colour.
void BitmapFont::setColor(const float* rgba) {
    if (rgba != nullptr) {
        setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void BitmapFont::setColor(const Vector4& rgba) {
    setColor(rgba.x, rgba.y, rgba.z, rgba.w);
}

void BitmapFont::setScale(float x, float y) {
    textScale[0] = x;
    textScale[1] = y;
}

void BitmapFont::setScale(const Vector2& scale) {
    setScale(scale.x, scale.y);
}

void BitmapFont::setAngle(float degrees) {
    textAngle = degrees;
}

} // namespace trefoil
