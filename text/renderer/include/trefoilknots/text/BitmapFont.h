#pragma once

#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/math/Vector2.h>
#include <trefoilknots/math/Vector4.h>
#include <trefoilknots/text/FontDescriptor.h>

#include <cstdint>
#include <vector>

namespace trefoil {

// Draws single-line strings as one textured quad per byte through its own GL 3.3 shader
// program. The font comes from an in-memory descriptor (BMFont text form, read by
// FontDescriptor) and a one-byte-per-pixel glyph sheet that is sampled as coverage (alpha) under
// the colour set with setColor.
//
// Coordinates are window pixels with the origin at the lower-left corner (see setWindowSize);
// a string is placed by the left end of its baseline. Bytes are glyph ids 0-255 (read as
// unsigned). Construction makes no GL call; GL objects are made by loadFont and need a current
// context with the glad entry points loaded. Drawing uses one static quad buffer shared by every
// font, so fonts are used from the context's thread only.
class BitmapFont {
public:
    BitmapFont();
    // Deletes the GL objects made by loadFont. Names never created (0) are not passed to GL,
    // and nothing is called when the GL entry points were never loaded, so a font that was only
    // parsed can be destroyed without a context.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Builds the shader program and quad buffer (once per font), replaces the glyph texture and
    // reads the descriptor into the tables (see FontDescriptor::parse). bitmap holds scaleW x
    // scaleH bytes (as the descriptor states), rows top first, no padding. False only if either
    // pointer is null, in which case nothing changes.
    bool loadFont(const char* descriptorText, const unsigned char* bitmap);

    // Draws text with its baseline origin at (x, y), snapped to whole pixels. Returns the
    // advance width in window pixels (as getTextWidth). Before loadFont, or for a null text, it
    // returns 0 and makes no GL call. Leaves blending enabled (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
    // texture unit 0 active, the array buffer bound to the font's buffer, and no program,
    // vertex array or 2D texture bound. Makes no heap allocation.
    int drawText(float x, float y, const char* text);
    // The width drawText returns for the same text and state: FontDescriptor::textWidth at the
    // horizontal scale; the vertical scale and the angle do not enter it.
    int getTextWidth(const char* text) const;

    // Orthographic projection of a window of width x height pixels (both positive).
    void setWindowSize(int width, int height);
    void setColor(float r, float g, float b, float a);
    void setColor(const float* rgba); // null changes nothing
    void setColor(const Vector4& rgba);
    void setScale(float x, float y);
    void setScale(const Vector2& scale);
    void setAngle(float degrees); // about the screen normal, around the string origin

    int16_t getLineHeight() const { return descriptor.getLineHeight(); }
    int16_t getBase() const { return descriptor.getBase(); }

    // Read-only views for inspection (tests, tools).
    const FontDescriptor& getDescriptor() const { return descriptor; }
    const std::vector<unsigned>& getTextureIds() const { return textureIds; }
    unsigned getVbo() const { return vbo; }
    unsigned getVao() const { return vao; }
    unsigned getProgram() const { return program; }
    int getUniformMatrixModelViewProjection() const { return uniformMatrixModelViewProjection; }
    int getUniformMaterialDiffuse() const { return uniformMaterialDiffuse; }
    int getUniformMap0() const { return uniformMap0; }
    const Matrix4& getProjection() const { return projection; }

private:
    bool initShader();
    void initVertexArray();
    unsigned createTexture(const unsigned char* bitmap);
    void deleteTextures();

    FontDescriptor descriptor;
    std::vector<unsigned> textureIds;
    unsigned vbo = 0;
    unsigned vao = 0;
    unsigned program = 0;
    int uniformMatrixModelViewProjection = 0;
    int uniformMaterialDiffuse = 0;
    int uniformMap0 = 0;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float textScale[2] = {1.0f, 1.0f};
    float textAngle = 0.0f;
    Matrix4 projection;
};

} // namespace trefoil
