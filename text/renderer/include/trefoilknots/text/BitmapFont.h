#pragma once

#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/math/Vector2.h>
#include <trefoilknots/math/Vector4.h>
#include <trefoilknots/text/FontChar.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace trefoil {

class Tokenizer;

// Draws single-line strings as one textured quad per byte through its own GL 3.3 shader
// program. The font comes from an in-memory descriptor (BMFont text form) and a one-byte-per-
// pixel glyph sheet that is sampled as coverage (alpha) under the colour set with setColor.
//
// Coordinates are window pixels with the origin at the lower-left corner (see setWindowSize);
// a string is placed by the left end of its baseline. Bytes are glyph ids 0-255 (read as
// unsigned). Construction makes no GL call; GL objects are made by loadFont and need a current
// context with the glad entry points loaded. Drawing uses one static quad buffer shared by every
// font, so fonts are used from the context's thread only.
class BitmapFont {
public:
    using KerningPair = std::pair<int16_t, int16_t>; // (first, second)

    BitmapFont();
    // Deletes the GL objects made by loadFont. Names never created (0) are not passed to GL,
    // and nothing is called when the GL entry points were never loaded, so a font that was only
    // parsed can be destroyed without a context.
    ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Builds the shader program and quad buffer (once per font), replaces the glyph texture and
    // the tables. bitmap holds scaleW x scaleH bytes (as the descriptor states), rows top first,
    // no padding. False only if either pointer is null, in which case nothing changes.
    bool loadFont(const char* descriptor, const unsigned char* bitmap);

    // The GL-free middle of loadFont: clears the glyph and kerning tables and reads the
    // descriptor (NUL-terminated) into the metrics and tables. Metrics the descriptor does not
    // name keep their values. Never fails; bad numbers read as 0 or saturate to 16 bits.
    void parseDescriptor(const char* descriptor);
    // Fills every glyph's texture coordinates from its rectangle and the texel sizes.
    void computeTexCoords();

    // Draws text with its baseline origin at (x, y), snapped to whole pixels. Returns the
    // advance width in window pixels (as getTextWidth). Before loadFont, or for a null text, it
    // returns 0 and makes no GL call. Leaves blending enabled (SRC_ALPHA, ONE_MINUS_SRC_ALPHA),
    // texture unit 0 active, the array buffer bound to the font's buffer, and no program,
    // vertex array or 2D texture bound. Makes no heap allocation.
    int drawText(float x, float y, const char* text);
    // The width drawText returns for the same text and state: advances plus kerning times the
    // horizontal scale, rounded; 0 for null or empty text.
    int getTextWidth(const char* text) const;

    // Orthographic projection of a window of width x height pixels (both positive).
    void setWindowSize(int width, int height);
    void setColor(float r, float g, float b, float a);
    void setColor(const float* rgba); // null changes nothing
    void setColor(const Vector4& rgba);
    void setScale(float x, float y);
    void setScale(const Vector2& scale);
    void setAngle(float degrees); // about the screen normal, around the string origin

    int16_t getLineHeight() const { return lineHeight; }
    int16_t getBase() const { return base; }

    // Read-only views for inspection (tests, tools).
    int16_t getScaleW() const { return scaleW; }
    int16_t getScaleH() const { return scaleH; }
    float getTexelWidth() const { return texelWidth; }
    float getTexelHeight() const { return texelHeight; }
    int16_t getCharCount() const { return charCount; }
    const std::map<int16_t, FontChar>& getChars() const { return chars; }
    const std::map<KerningPair, int16_t>& getKernings() const { return kernings; }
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

    void parseKeyValue(const std::string& token, std::string& key, int16_t& number) const;
    void parseCommon(Tokenizer& line);
    void parseChars(Tokenizer& line);
    void parseChar(Tokenizer& line);
    void parseKerning(Tokenizer& line);

    // The one walk over a text that both drawText and getTextWidth use, so their pens cannot
    // disagree. Calls visit(pen, glyph) for every byte with the pen after kerning and before
    // the glyph's advance; returns the final pen.
    template <typename Visit> long long walkText(const char* text, Visit&& visit) const;
    int scaledWidth(long long pen) const;

    int16_t lineHeight = 0;
    int16_t base = 0;
    int16_t scaleW = 0;
    int16_t scaleH = 0;
    float texelWidth = 1.0f;
    float texelHeight = 1.0f;
    int16_t charCount = 0;
    std::vector<unsigned> textureIds;
    std::map<int16_t, FontChar> chars;
    std::map<KerningPair, int16_t> kernings;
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
