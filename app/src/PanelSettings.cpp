#include <trefoilknots/app/PanelSettings.h>

namespace trefoil {

namespace panel_detail {

namespace {
// Written so that NaN, which compares false, is refused as the meshes refuse it.
float acceptedRadius(float wanted, float current) {
    return wanted > 0 ? wanted : current;
}
} // namespace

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

} // namespace trefoil
