#include "TubeTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/TubeFrames.h>

#include <vector>

namespace trefoil::panel {

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;

// The turn the rotation-minimising frame comes back with on the knot's path, from the frame the
// builder starts ring 0 in.
float minimisingTwist(const TrefoilKnot& knot) {
    static std::vector<RingFrame> frames; // kept: no allocation from one frame to the next
    const auto& path = knot.getPathPoints();
    if (path.empty() || knot.getVertexCount() == 0) {
        return 0;
    }
    const float* first = knot.getVertices(); // ring 0's first point, in every build
    const Vector3 axis = Vector3(first[0], first[1], first[2]) - path[0];
    return TubeFrames::rotationMinimisingFrames(path, axis, frames);
}

} // namespace

void tubeTab(ViewSettings& v) {
    if (!beginTable("tube", 1)) {
        return;
    }
    singleRow("surface", "The lit surface of each mesh. Off, the views below show alone.",
              [&] { ImGui::Checkbox("##surface", &v.surface); });
    singleRow("path curve", "The curve the tube follows: the centre of every ring.",
              [&] { ImGui::Checkbox("##path", &v.path); });
    singleRow("rings", "The cross-section ring at each sector: sides points around the tube.",
              [&] { ImGui::Checkbox("##rings", &v.rings); });
    singleRow("normals", "The vertex normals, as short lines out of the surface.",
              [&] { ImGui::Checkbox("##normals", &v.normals); });
    singleRow("seam", "Where the first ring meets the last, and the texture wraps around.",
              [&] { ImGui::Checkbox("##seam", &v.seam); });
    singleRow("wireframe", "The triangles' edges over the filled surface.",
              [&] { ImGui::Checkbox("##wireframe", &v.wireframe); });
    singleRow("frame",
              "At every ring: the path's tangent (red) and the two axes the ring is set on "
              "(green, blue).",
              [&] { ImGui::Checkbox("##frame", &v.frame); });
    singleRow("frame kind",
              "Builder's: the frame each ring was built in (twist included).\n"
              "Rotation-minimising: the frame that turns about the tangent as little as the "
              "path lets it;\nit comes back turned by the angle below, which Project mode "
              "spreads.",
              [&] { ImGui::Combo("##kind", &v.frameKind, "builder's\0rotation-minimising\0"); });
    singleRow("closing twist",
              "Project mode: the angle the last slid ring came back turned by (left, middle),\n"
              "and the share each ring is turned back by so that the tube closes.",
              [&] {
                  ImGui::Text("%.1f / %.1f deg, %.3f / %.3f per ring",
                              flatKnot.getClosingAngle() * DEGREES_PER_RADIAN,
                              smoothKnot.getClosingAngle() * DEGREES_PER_RADIAN,
                              flatKnot.getTwistStep() * DEGREES_PER_RADIAN,
                              smoothKnot.getTwistStep() * DEGREES_PER_RADIAN);
              });
    singleRow("minimising twist",
              "What the rotation-minimising frame comes back turned by (left, middle).", [&] {
                  ImGui::Text("%.1f / %.1f deg", minimisingTwist(flatKnot),
                              minimisingTwist(smoothKnot));
              });
    ImGui::EndTable();
}

} // namespace trefoil::panel
