#pragma once

#include <trefoilknots/app/Settings.h>
#include <trefoilknots/math/Matrix4.h>

namespace trefoil {

// The scene's light drawn as a small marker: a cross of three short lines where a point light
// is, or, for a directional light, where the light would be seen from the scene's centre, at
// MARKER_DISTANCE from it towards the light, with a line on to that centre. Drawn over the
// scene (no depth test) in MARKER_COLOUR, with a program of its own made at the first draw.
//
// GL names are plain ids, 0 meaning none; the destructor makes no GL call, destroy() releases
// them. draw needs the context current, allocates nothing and leaves the current program,
// vertex array, array buffer and depth test as it found them.
class LightMarker {
public:
    static constexpr float MARKER_DISTANCE = 2.5f; // scene units
    static constexpr float MARKER_SIZE = 0.25f;    // half the length of each line of the cross
    static constexpr float MARKER_COLOUR[4] = {1.0f, 1.0f, 0.4f, 1};

    LightMarker() = default;
    LightMarker(const LightMarker&) = delete;
    LightMarker& operator=(const LightMarker&) = delete;

    // `light` in eye space, as the scene's shader takes it; `sceneCentre` the eye-space centre
    // of the scene. A failed build writes the driver's log and then draws nothing, and is not
    // tried again.
    void draw(const LightSettings& light, const float sceneCentre[3], const Matrix4& projection);
    void destroy();

    // Where the cross is drawn, in eye space.
    static void markerPosition(const LightSettings& light, const float sceneCentre[3],
                               float out[3]);

private:
    bool create();

    bool tried = false;
    unsigned int program = 0;
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0;
    int matrixLocation = -1;
    int colourLocation = -1;
};

} // namespace trefoil
