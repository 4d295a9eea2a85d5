#include "TubeTab.h"

#include "PanelRows.h"

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/TubeFrames.h>

#include <cstddef>
#include <vector>

// Each view's tooltip ends with this: the boxes beside it.
#define FOR_MESHES "\nThe boxes beside it choose the meshes it is drawn for."

namespace trefoil::panel {

namespace {

constexpr float DEGREES_PER_RADIAN = 57.29578f;
// Between a view's own box and the boxes of the meshes it is drawn for, at a content scale of 1.
constexpr float MESH_BOXES_GAP = 18;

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

// After a view's box, in the same row: the meshes it is drawn for, each a box of its own.
void meshBoxes(ViewMeshes& meshes) {
    static const char* const NAMES[VIEW_MESH_COUNT] = {"left", "middle, right", "torus"};
    static const char* const TIPS[VIEW_MESH_COUNT] = {
        "Drawn for the left knot (the coarse flat one).",
        "Drawn for the middle and the right knot (the fine smooth one).",
        ("Drawn for the torus, in colours of its own:\npath orange, rings violet, normals teal, "
         "seam lime, wireframe pink;\nits frame in a darker red, green and blue.")};
    for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
        ImGui::SameLine(0, (m == 0 ? MESH_BOXES_GAP : ImGui::GetStyle().ItemSpacing.x) * scale());
        bool chosen = meshes[static_cast<std::size_t>(m)];
        if (ImGui::Checkbox(NAMES[m], &chosen)) {
            meshes[static_cast<std::size_t>(m)] = chosen;
        }
        tooltip(TIPS[m]);
    }
}

// A view's row: its box, then the meshes it is drawn for.
void viewRow(const char* label, const char* tip, bool& on, ViewMeshes& meshes) {
    beginRow(label, tip);
    beginCell(1);
    ImGui::Checkbox("##on", &on);
    meshBoxes(meshes);
    ImGui::PopID();
    endRow();
}

} // namespace

void tubeTab(ViewSettings& v) {
    if (!beginTable("tube", 1)) {
        return;
    }
    singleRow("surface", "The lit surface of each mesh. Off, the views below show alone.",
              [&] { ImGui::Checkbox("##surface", &v.surface); });
    viewRow("path curve", "The curve the tube follows: the centre of every ring." FOR_MESHES,
            v.path, v.meshesOf(LineView::Path));
    viewRow("rings",
            "The cross-section ring at each sector: sides points around the tube." FOR_MESHES,
            v.rings, v.meshesOf(LineView::Rings));
    viewRow("normals", "The vertex normals, as short lines out of the surface." FOR_MESHES,
            v.normals, v.meshesOf(LineView::Normals));
    viewRow("seam", "Where the first ring meets the last, and the texture wraps around." FOR_MESHES,
            v.seam, v.meshesOf(LineView::Seam));
    viewRow("wireframe", "The triangles' edges over the filled surface." FOR_MESHES, v.wireframe,
            v.meshesOf(LineView::Wireframe));
    viewRow("frame",
            "At every ring: the path's tangent (red) and the two axes the ring is set on "
            "(green, blue)." FOR_MESHES,
            v.frame, v.meshesOf(LineView::Frame));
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
