#include <trefoilknots/app/AppState.h>

namespace trefoil {

AppState appState;

// One translation unit holds all of them, so their construction order is the order written here.
Matrix4 projectionMatrix;
Matrix4 modelViewMatrix;
BitmapFont infoFont;
Torus torus(1.0f, 0.5f, 36, 18, true, 3);
TrefoilKnot flatKnot(1.0f, 0.5f, 0.2f, 3, 60, 6, false, 3, 0);
TrefoilKnot smoothKnot(1.0f, 0.5f, 0.2f, 3, 180, 18, true, 3, 0);

bool initAppState() {
    GLFWwindow* const window = appState.window;
    const bool showTorus = appState.showTorus;
    const int leafCount = appState.leafCount;
    appState = AppState();
    appState.window = window;
    appState.showTorus = showTorus;
    appState.leafCount = leafCount;
    smoothKnot.printSelf();
    return true;
}

} // namespace trefoil
