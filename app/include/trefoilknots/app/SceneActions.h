#pragma once

#include <trefoilknots/app/PanelSettings.h>

namespace trefoil {

// The commands that the keys and the parameter panel share, written once so that both give the
// same meshes, the same state and the same GL state. Main thread, context current.

// The graphics side of a change to the meshes or the scene: uploads each mesh flagged and gives
// the fill mode's GL state when it changed. Nothing when nothing is flagged.
void uploadChanges(const AppliedChanges& changes);

// Both knots inside out (normals negated, winding reversed), or back; the torus stays.
void turnKnotsInsideOut();

// The next fill mode: filled, lines, points, filled again.
void cycleFillMode();

// The next leaves count of the N key's cycle (2..10, then 2), on both knots.
void stepLeaves();

// Shows or hides the torus.
void toggleTorus();

} // namespace trefoil
