/*
 * Checks wanted settings against the current ones, puts groups of settings back to their starting
 * values, and carries an edit of one knot over to the other. Each withinRanges takes the wanted
 * settings as a copy, repairs it field by field and returns it, so the caller's own stay as they
 * were. A value that cannot be used gives way to the current one, so the result is only as good as
 * the current settings passed in. The resets and linkKnots, by contrast, change the object in
 * place.
 */
#include <trefoilknots/app/PanelSettings.h>

#include <algorithm>
#include <cmath>

namespace trefoil {

namespace panel_detail {

namespace {
// Written so that NaN, which compares false, is refused as the meshes refuse it. A typed 1e39
// reads as infinity, which the meshes would take and turn into a mesh of NaN.
float acceptedRadius(float wanted, float current) {
    // Zero and negatives are refused too: a wanted 0 with a current 2 stays 2.
    return wanted > 0 && std::isfinite(wanted) ? wanted : current;
}
} // namespace

// Zero and negatives pass here; only NaN and the infinities fall back to the current value.
float acceptedFinite(float wanted, float current) {
    return std::isfinite(wanted) ? wanted : current;
}

// Both ends belong to the range. A choice outside is refused, not moved to the nearest end: 5 for
// 1 to 3 with a current 2 gives 2, not 3.
int acceptedChoice(int wanted, int current, int first, int last) {
    return wanted >= first && wanted <= last ? wanted : current;
}

// Radii and choices fall back to the current value, while the counts go through their range's
// clamp, which does not look at the current ones. The smooth and insideOut fields pass through as
// they are.
KnotSettings withinRanges(KnotSettings wanted, const KnotSettings& current) {
    wanted.majorRadius = acceptedRadius(wanted.majorRadius, current.majorRadius);
    wanted.minorRadius = acceptedRadius(wanted.minorRadius, current.minorRadius);
    wanted.tubeRadius = acceptedRadius(wanted.tubeRadius, current.tubeRadius);
    wanted.leaves = KNOT_LEAVES_RANGE.clamp(wanted.leaves);
    wanted.sectors = KNOT_SECTORS_RANGE.clamp(wanted.sectors);
    wanted.sides = KNOT_SIDES_RANGE.clamp(wanted.sides);
    wanted.tubeMode = acceptedChoice(wanted.tubeMode, current.tubeMode, 0, 1);
    wanted.upAxis = acceptedChoice(wanted.upAxis, current.upAxis, 1, 3);
    return wanted;
}

TorusSettings withinRanges(TorusSettings wanted, const TorusSettings& current) {
    wanted.majorRadius = acceptedRadius(wanted.majorRadius, current.majorRadius);
    wanted.minorRadius = acceptedRadius(wanted.minorRadius, current.minorRadius);
    wanted.sectors = TORUS_SECTORS_RANGE.clamp(wanted.sectors);
    wanted.sides = TORUS_SIDES_RANGE.clamp(wanted.sides);
    wanted.upAxis = acceptedChoice(wanted.upAxis, current.upAxis, 1, 3);
    return wanted;
}

namespace {
// NaN has to be caught first, since std::clamp would hand it back unchanged. The infinities need
// no test: they clamp to 0 or 1.
float unitComponent(float wanted, float current) {
    return std::isnan(wanted) ? current : std::clamp(wanted, 0.0f, 1.0f);
}
// Components are judged one by one: (NaN, 2, 0.5, 1) over a current first component of 0.3 gives
// (0.3, 1, 0.5, 1).
Vec4 colourWithin(Vec4 wanted, const Vec4& current) {
    for (int i = 0; i < 4; ++i) {
        wanted[i] = unitComponent(wanted[i], current[i]);
    }
    return wanted;
}
bool finite(const Vec4& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
}
} // namespace

LightingSettings withinRanges(LightingSettings wanted, const LightingSettings& current) {
    LightSettings& light = wanted.light;
    const Vec4& p = light.position;
    // With a fourth component of 0 the first three are a direction, which must not be all zero;
    // (0, 0, 0, 1) is a point at the origin and passes.
    const bool directionless = p[3] == 0 && p[0] == 0 && p[1] == 0 && p[2] == 0;
    if (!finite(p) || (p[3] != 0 && p[3] != 1) || directionless) {
        // The position goes back as a whole, because a mix of old and new components would be a
        // place nobody asked for.
        light.position = current.light.position;
    }
    light.ambient = colourWithin(light.ambient, current.light.ambient);
    light.diffuse = colourWithin(light.diffuse, current.light.diffuse);
    light.specular = colourWithin(light.specular, current.light.specular);
    for (int i = 0; i < PLACE_COUNT; ++i) {
        MaterialSettings& m = wanted.materials[i];
        const MaterialSettings& c = current.materials[i];
        m.ambient = colourWithin(m.ambient, c.ambient);
        m.diffuse = colourWithin(m.diffuse, c.diffuse);
        m.specular = colourWithin(m.specular, c.specular);
        // Zero is allowed here, unlike for a radius.
        m.shininess = std::isfinite(m.shininess) && m.shininess >= 0 ? m.shininess : c.shininess;
    }
    wanted.highlight = acceptedChoice(wanted.highlight, current.highlight, 0, 1);
    wanted.shadingView =
        acceptedChoice(wanted.shadingView, current.shadingView, 0, SHADING_VIEW_CHOICES - 1);
    return wanted;
}

TextureSettings withinRanges(TextureSettings wanted, const TextureSettings& current) {
    wanted.filter = acceptedChoice(wanted.filter, current.filter, 0, 2);
    wanted.wrap = acceptedChoice(wanted.wrap, current.wrap, 0, 2);
    wanted.coordScale = acceptedRadius(wanted.coordScale, current.coordScale);
    return wanted;
}

CameraSettings withinRanges(CameraSettings wanted, const CameraSettings& current) {
    const bool fov = std::isfinite(wanted.fovY) && wanted.fovY >= 1 && wanted.fovY <= 179;
    // No separate test of the near plane for infinity is needed: it must be less than a finite far
    // plane.
    const bool planes = std::isfinite(wanted.farPlane) && wanted.nearPlane > 0 &&
                        wanted.farPlane > wanted.nearPlane;
    if (!fov) {
        wanted.fovY = current.fovY;
    }
    // The planes are kept or refused as a pair. A wanted near 5 and far 3 over a current 0.1 and
    // 100 gives 0.1 and 100; taking only one of them could leave near beyond far.
    if (!planes) {
        wanted.nearPlane = current.nearPlane;
        wanted.farPlane = current.farPlane;
    }
    return wanted;
}

} // namespace panel_detail

void PanelSettings::resetKnots() {
    flatKnot = FLAT_KNOT_START;
    smoothKnot = SMOOTH_KNOT_START;
}

void PanelSettings::resetTorus() {
    torus = TORUS_START;
}

void PanelSettings::resetScene() {
    const ViewSettings views = scene.views; // the tube views have a reset of their own
    scene = SCENE_START;
    scene.views = views;
}

void PanelSettings::resetTubeViews() {
    scene.views = SCENE_START.views;
}

void PanelSettings::resetView() {
    scene.modelAngleX = SCENE_START.modelAngleX;
    scene.modelAngleY = SCENE_START.modelAngleY;
    scene.viewDistance = SCENE_START.viewDistance;
}

void PanelSettings::resetLight() {
    // Copied before the overwrite, to give back the two parts that have resets of their own; the
    // rest of the lighting, highlight included, starts afresh.
    const LightingSettings kept = lighting;
    lighting = LIGHTING_START;
    lighting.materials = kept.materials;
    lighting.shadingView = kept.shadingView;
}

void PanelSettings::resetMaterials() {
    lighting.materials = LIGHTING_START.materials;
}

void PanelSettings::resetShading() {
    lighting.shadingView = LIGHTING_START.shadingView;
}

void PanelSettings::resetTexture() {
    texture = TEXTURE_START;
}

void PanelSettings::resetCamera() {
    camera = CAMERA_START;
}

namespace {
// Copies the field to the knot whose value did not change from the one whose value did.
template <typename T>
void linkField(T KnotSettings::*field, const PanelSettings& before, PanelSettings& after) {
    T& flat = after.flatKnot.*field;
    T& smooth = after.smoothKnot.*field;
    // If both knots changed the field, the flat one wins. If neither did, the values stay even
    // where they differ: 3 and 5 remain 3 and 5 until one is edited, say 3 to 4, which makes both
    // 4.
    if (flat != before.flatKnot.*field) {
        smooth = flat;
    } else if (smooth != before.smoothKnot.*field) {
        flat = smooth;
    }
}
} // namespace

// To be called after the edit, with a copy taken before it. Fields are linked one at a time, so a
// new leaf count does not also even out radii that differ.
void PanelSettings::linkKnots(const PanelSettings& before) {
    linkField(&KnotSettings::majorRadius, before, *this);
    linkField(&KnotSettings::minorRadius, before, *this);
    linkField(&KnotSettings::tubeRadius, before, *this);
    linkField(&KnotSettings::leaves, before, *this);
    linkField(&KnotSettings::sectors, before, *this);
    linkField(&KnotSettings::sides, before, *this);
    linkField(&KnotSettings::smooth, before, *this);
    linkField(&KnotSettings::tubeMode, before, *this);
    linkField(&KnotSettings::upAxis, before, *this);
    linkField(&KnotSettings::insideOut, before, *this);
}

} // namespace trefoil
