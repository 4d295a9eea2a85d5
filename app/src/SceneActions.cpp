/*
 * Carries out scene actions and brings what is drawn up to date with them. An action first changes
 * appState or the meshes, then describes what changed in an AppliedChanges and hands it to
 * uploadChanges, which does only the work the flags ask for. Showing or hiding the torus is a flag
 * alone and uploads nothing.
 */
#include <trefoilknots/app/SceneActions.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/ScenePrograms.h>
#include <trefoilknots/app/SceneRenderer.h>

namespace trefoil {

namespace {
// The keys upload all three meshes, as they always have: the torus gets its unchanged contents
// again.
AppliedChanges everyMesh() {
    AppliedChanges changes;
    changes.torus = changes.flatKnot = changes.smoothKnot = true;
    return changes;
}
} // namespace

void uploadChanges(const AppliedChanges& changes) {
    if (changes.views && appState.views.anyLines()) {
        prepareTubeViews();
    }
    if (changes.fillMode) {
        applyFillMode(appState.fillMode);
    }
    if (changes.camera) {
        applySceneProjection();
    }
    const auto program = static_cast<ScenePrograms::Kind>(changes.shaderProgram);
    std::string log; // kept by ScenePrograms for the panel too
    // Without both sources a compile request does nothing. The results of replace and revert are
    // not looked at here: ScenePrograms keeps the outcome.
    if (changes.shader == AppliedChanges::Shader::Compile && changes.vertexSource &&
        changes.fragmentSource) {
        ScenePrograms::replace(program, changes.vertexSource, changes.fragmentSource, log);
    } else if (changes.shader == AppliedChanges::Shader::Revert) {
        ScenePrograms::revert(program, log);
    }
    if (changes.torus || changes.flatKnot || changes.smoothKnot) {
        uploadMeshes(changes.torus, changes.flatKnot, changes.smoothKnot);
    }
}

void turnKnotsInsideOut() {
    flatKnot.reverseNormals();
    smoothKnot.reverseNormals();
    uploadChanges(everyMesh());
}

void cycleFillMode() {
    // Goes 0, 1, 2 and back to 0.
    appState.fillMode = (appState.fillMode + 1) % 3;
    AppliedChanges changes;
    changes.fillMode = true;
    uploadChanges(changes);
}

void stepLeaves() {
    AppState& s = appState;
    ++s.leafCount;
    // Past the maximum the count starts again at the minimum. Both knots get this one count,
    // whatever they had before.
    if (s.leafCount > N_KEY_LEAVES_RANGE.max) {
        s.leafCount = N_KEY_LEAVES_RANGE.min;
    }
    flatKnot.setLeavesCount(s.leafCount);
    smoothKnot.setLeavesCount(s.leafCount);
    uploadChanges(everyMesh());
}

void toggleTorus() {
    appState.showTorus = !appState.showTorus;
}

} // namespace trefoil
