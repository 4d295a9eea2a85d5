#pragma once

#include <cstdint>

namespace trefoil {

// One glyph of a bitmap font. Integers are font pixels; the rectangle is in the glyph sheet with
// y counted down from the sheet's top row. The texture coordinates are filled from the
// rectangle once the sheet size is known (t = 0 is the sheet's top row). A default record is
// all zeros. The glyph id is the key the record is stored under, not a field.
struct FontChar {
    int16_t x = 0;        // left column of the rectangle
    int16_t y = 0;        // top row of the rectangle
    int16_t width = 0;    // rectangle width
    int16_t height = 0;   // rectangle height
    int16_t xoffset = 0;  // pen position to the rectangle's left edge
    int16_t yoffset = 0;  // top of the text line down to the rectangle's top edge
    int16_t xadvance = 0; // pen movement after the glyph
    int16_t page = 0;     // index of the sheet (texture) holding the glyph
    float texLeft = 0.0f;
    float texTop = 0.0f;
    float texRight = 0.0f;
    float texBottom = 0.0f;
};

} // namespace trefoil
