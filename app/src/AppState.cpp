/*
 * Defines the state, matrices, font and meshes that the rest of the program shares, and resets the
 * state at start-up. The meshes are built from their start settings during static initialisation,
 * before main runs.
 */
#include <trefoilknots/app/AppState.h>

namespace trefoil {

AppState appState;

// One translation unit holds all of them, so their construction order is the order written here.
Matrix4 projectionMatrix;
Matrix4 modelViewMatrix;
BitmapFont infoFont;
namespace {
TrefoilKnot knotOf(const KnotSettings& k) {
    return TrefoilKnot(k.majorRadius, k.minorRadius, k.tubeRadius, k.leaves, k.sectors, k.sides,
                       k.smooth, k.upAxis, k.tubeMode);
}
} // namespace

Torus torus(TORUS_START.majorRadius, TORUS_START.minorRadius, TORUS_START.sectors,
            TORUS_START.sides, TORUS_START.smooth, TORUS_START.upAxis);
TrefoilKnot flatKnot = knotOf(FLAT_KNOT_START);
TrefoilKnot smoothKnot = knotOf(SMOOTH_KNOT_START);

bool initAppState() {
    GLFWwindow* const window = appState.window;
    const bool showTorus = appState.showTorus;
    const int leafCount = appState.leafCount;
    // Assigning a fresh AppState resets every field, so the window, the torus switch and the leaf
    // count are saved above and put back below.
    appState = AppState();
    appState.window = window;
    appState.showTorus = showTorus;
    appState.leafCount = leafCount;
    smoothKnot.printSelf();
    return true;
}

} // namespace trefoil
