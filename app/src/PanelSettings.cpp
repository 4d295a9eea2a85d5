#include <trefoilknots/app/PanelSettings.h>

#include <cmath>

namespace trefoil {

namespace panel_detail {

namespace {
// Written so that NaN, which compares false, is refused as the meshes refuse it. A typed 1e39
// reads as infinity, which the meshes would take and turn into a mesh of NaN.
float acceptedRadius(float wanted, float current) {
    return wanted > 0 && std::isfinite(wanted) ? wanted : current;
}
} // namespace

float acceptedFinite(float wanted, float current) {
    return std::isfinite(wanted) ? wanted : current;
}

int acceptedChoice(int wanted, int current, int first, int last) {
    return wanted >= first && wanted <= last ? wanted : current;
}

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

namespace {
// Copies the field to the knot whose value did not change from the one whose value did.
template <typename T>
void linkField(T KnotSettings::*field, const PanelSettings& before, PanelSettings& after) {
    T& flat = after.flatKnot.*field;
    T& smooth = after.smoothKnot.*field;
    if (flat != before.flatKnot.*field) {
        smooth = flat;
    } else if (smooth != before.smoothKnot.*field) {
        flat = smooth;
    }
}
} // namespace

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
