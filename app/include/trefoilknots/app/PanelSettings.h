#pragma once

#include <trefoilknots/app/AppState.h>

#include <algorithm>
#include <cmath>

namespace trefoil {

// The values the parameter panel edits, and the step that brings the meshes and the scene in line
// with them. No OpenGL here: the caller uploads the meshes that changed and sets the fill mode's
// GL state. The mesh types are template parameters only so that a test can count rebuilds; the
// program uses TrefoilKnot and Torus.

// Ranges of the panel's counts. The knots' lower ends and the torus's sector minimum are the
// meshes' own; the upper ends keep a rebuild within a frame.
struct CountRange {
    int min;
    int max;
    int clamp(int value) const { return std::clamp(value, min, max); }
};
constexpr CountRange KNOT_LEAVES_RANGE{2, 20};
constexpr CountRange KNOT_SECTORS_RANGE{18, 720};
constexpr CountRange KNOT_SIDES_RANGE{2, 64};
constexpr CountRange TORUS_SECTORS_RANGE{3, 720};
constexpr CountRange TORUS_SIDES_RANGE{2, 64};
// The N key's cycle: it steps the leaves through 2..10 whatever a slider set.
constexpr CountRange N_KEY_LEAVES_RANGE{2, 10};

// What an apply step changed: the meshes to upload again, and whether the fill mode's GL state
// has to follow.
struct AppliedChanges {
    bool flatKnot = false;
    bool smoothKnot = false;
    bool torus = false;
    bool fillMode = false;
    bool views = false;  // a view was turned on or off: the views may have to be made
    bool camera = false; // the projection has to be made again
    // The shader tab's Compile or Revert of one program (ScenePrograms::Kind as a number). The
    // sources are the tab's own and live until the next frame.
    enum class Shader { None, Compile, Revert };
    Shader shader = Shader::None;
    int shaderProgram = 0;
    const char* vertexSource = nullptr;
    const char* fragmentSource = nullptr;
};

// A mesh is inside out after an odd number of reverseNormals since its last rebuild. Every
// builder writes its first triangle with its first index below its third, and reverseNormals
// swaps those two, so the first triangle tells.
template <typename Mesh> bool isInsideOut(const Mesh& mesh) {
    return mesh.getIndexCount() >= 3 && mesh.getIndices()[0] > mesh.getIndices()[2];
}

class PanelSettings {
public:
    KnotSettings flatKnot{};
    KnotSettings smoothKnot{};
    TorusSettings torus{};
    SceneSettings scene{};
    LightingSettings lighting = LIGHTING_START;
    TextureSettings texture = TEXTURE_START;
    CameraSettings camera = CAMERA_START;
    // Set by the panel while its Light tab is open: the scene then shows the light's marker.
    bool lightTabOpen = false;
    // What the Shader tab asks for this frame, passed on in the applied changes.
    AppliedChanges::Shader shaderRequest = AppliedChanges::Shader::None;
    int shaderProgram = 0;
    const char* vertexSource = nullptr;
    const char* fragmentSource = nullptr;

    // The values the meshes and the scene have now: what the panel shows, so that the keys and
    // the mouse show in it on the next frame.
    template <typename Knot, typename Ring>
    static PanelSettings capture(const Knot& flat, const Knot& smooth, const Ring& torus,
                                 const AppState& state);

    // Brings each mesh whose settings differ from its own (after the ranges above) in line with
    // one rebuild at most: none when only the up axis or inside out differ (a turn of the
    // existing geometry), none at all when nothing differs. Writes the scene values into state
    // and keeps the N key's leaves count in step with the smooth knot, which the overlay shows.
    // Radii outside the range in which their mesh class keeps every coordinate finite and every
    // normal of unit length (the bound meshgen refuses too) leave that mesh as it was.
    template <typename Knot, typename Ring>
    AppliedChanges applyTo(Knot& flat, Knot& smooth, Ring& torus, AppState& state) const;

    // The values the program starts with, for the panel's reset buttons: both knots, the torus,
    // the scene but its tube views, the tube views (the surfaces only), or only the view (turn
    // and distance).
    void resetKnots();
    void resetTorus();
    void resetScene();
    void resetTubeViews();
    void resetView();
    // The light and the lighting model's switches; every place's material; the shading view;
    // the texture's sampling; the camera and the pipeline's switches.
    void resetLight();
    void resetMaterials();
    void resetShading();
    void resetTexture();
    void resetCamera();

    // With the two knots linked, an edit of one knot's value is made to the other knot too, as
    // the N key does to the leaves: each field that differs from `before` in one knot is copied
    // to the other. `before` is what the panel showed, this is what the user left in it.
    void linkKnots(const PanelSettings& before);

private:
    template <typename Knot> static KnotSettings knotOf(const Knot& knot);
    template <typename Ring> static TorusSettings torusOf(const Ring& torus);
    template <typename Knot> static bool applyKnot(KnotSettings wanted, Knot& knot);
    template <typename Ring> static bool applyTorus(TorusSettings wanted, Ring& torus);
};

namespace panel_detail {
// `wanted` with its counts clamped to their ranges; a radius the mesh would refuse (not above 0,
// NaN or infinite) and a choice out of its range leave the current value.
KnotSettings withinRanges(KnotSettings wanted, const KnotSettings& current);
TorusSettings withinRanges(TorusSettings wanted, const TorusSettings& current);
// A choice outside first..last leaves the current one.
int acceptedChoice(int wanted, int current, int first, int last);
// A typed angle or distance that is infinite or NaN leaves the current one.
float acceptedFinite(float wanted, float current);
// Colours within 0..1 (NaN leaves the current component), shininess finite and >= 0, a light's
// w 0 or 1, its position finite, a directional light's direction not zero, choices in range;
// what is refused stays as it is now.
LightingSettings withinRanges(LightingSettings wanted, const LightingSettings& current);
// Coordinate scale finite and above 0, choices in range.
TextureSettings withinRanges(TextureSettings wanted, const TextureSettings& current);
// Field of view 1..179 degrees, 0 < near < far, all finite; otherwise the current projection.
CameraSettings withinRanges(CameraSettings wanted, const CameraSettings& current);
} // namespace panel_detail

template <typename Knot> KnotSettings PanelSettings::knotOf(const Knot& knot) {
    return {knot.getMajorRadius(), knot.getMinorRadius(), knot.getTubeRadius(),
            knot.getLeavesCount(), knot.getSectorCount(), knot.getSideCount(),
            knot.getSmooth(),      knot.getTubeMode(),    knot.getUpAxis(),
            isInsideOut(knot)};
}

template <typename Ring> TorusSettings PanelSettings::torusOf(const Ring& torus) {
    return {torus.getMajorRadius(), torus.getMinorRadius(), torus.getSectorCount(),
            torus.getSideCount(),   torus.getSmooth(),      torus.getUpAxis()};
}

template <typename Knot, typename Ring>
PanelSettings PanelSettings::capture(const Knot& flat, const Knot& smooth, const Ring& torus,
                                     const AppState& state) {
    PanelSettings settings;
    settings.flatKnot = knotOf(flat);
    settings.smoothKnot = knotOf(smooth);
    settings.torus = torusOf(torus);
    settings.scene = {state.fillMode,    state.showTorus,    state.modelAngleX,
                      state.modelAngleY, state.viewDistance, state.views};
    settings.lighting = state.lighting;
    settings.texture = state.texture;
    settings.camera = state.camera;
    return settings;
}

template <typename Knot> bool PanelSettings::applyKnot(KnotSettings wanted, Knot& knot) {
    const KnotSettings current = knotOf(knot);
    wanted = panel_detail::withinRanges(wanted, current);
    if (wanted == current) {
        return false;
    }

    KnotSettings turnedOnly = current;
    turnedOnly.upAxis = wanted.upAxis;
    turnedOnly.insideOut = wanted.insideOut;
    if (wanted == turnedOnly) {
        knot.setUpAxis(wanted.upAxis); // turns normals too, so inside out stays as it was
    } else if (!Knot::inFiniteRange(wanted.majorRadius, wanted.minorRadius, wanted.tubeRadius)) {
        wanted = current; // the bound meshgen keeps too: such a mesh is never built
    } else {
        knot.set(wanted.majorRadius, wanted.minorRadius, wanted.tubeRadius, wanted.leaves,
                 wanted.sectors, wanted.sides, wanted.smooth, wanted.upAxis, wanted.tubeMode);
    }
    // A rebuild turns the mesh outward again; the box stays ticked until it is cleared.
    if (isInsideOut(knot) != wanted.insideOut) {
        knot.reverseNormals();
    }
    return true;
}

template <typename Ring> bool PanelSettings::applyTorus(TorusSettings wanted, Ring& torus) {
    const TorusSettings current = torusOf(torus);
    wanted = panel_detail::withinRanges(wanted, current);
    if (wanted == current) {
        return false;
    }
    TorusSettings turnedOnly = current;
    turnedOnly.upAxis = wanted.upAxis;
    if (wanted == turnedOnly) {
        torus.setUpAxis(wanted.upAxis);
    } else if (Ring::inFiniteRange(wanted.majorRadius, wanted.minorRadius)) {
        torus.set(wanted.majorRadius, wanted.minorRadius, wanted.sectors, wanted.sides,
                  wanted.smooth, wanted.upAxis);
    }
    return true;
}

template <typename Knot, typename Ring>
AppliedChanges PanelSettings::applyTo(Knot& flat, Knot& smooth, Ring& torusMesh,
                                      AppState& state) const {
    AppliedChanges changes;
    changes.flatKnot = applyKnot(flatKnot, flat);
    changes.smoothKnot = applyKnot(smoothKnot, smooth);
    changes.torus = applyTorus(torus, torusMesh);
    // From a count above the N key's cycle, N goes on to 2 as it does from 10.
    state.leafCount = std::min(smooth.getLeavesCount(), N_KEY_LEAVES_RANGE.max);

    const int fillMode = panel_detail::acceptedChoice(scene.fillMode, state.fillMode, 0, 2);
    changes.fillMode = fillMode != state.fillMode;
    state.fillMode = fillMode;
    state.showTorus = scene.showTorus;
    state.modelAngleX = panel_detail::acceptedFinite(scene.modelAngleX, state.modelAngleX);
    state.modelAngleY = panel_detail::acceptedFinite(scene.modelAngleY, state.modelAngleY);
    state.viewDistance = panel_detail::acceptedFinite(scene.viewDistance, state.viewDistance);
    ViewSettings views = scene.views;
    views.frameKind = panel_detail::acceptedChoice(views.frameKind, state.views.frameKind, 0, 1);
    changes.views = views != state.views;
    state.views = views;
    state.lighting = panel_detail::withinRanges(lighting, state.lighting);
    state.texture = panel_detail::withinRanges(texture, state.texture);
    const CameraSettings camera = panel_detail::withinRanges(this->camera, state.camera);
    changes.camera = camera != state.camera;
    state.camera = camera;
    state.showLightMarker = lightTabOpen;
    changes.shader = shaderRequest;
    changes.shaderProgram = shaderProgram;
    changes.vertexSource = vertexSource;
    changes.fragmentSource = fragmentSource;
    return changes;
}

} // namespace trefoil
