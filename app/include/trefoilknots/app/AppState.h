#pragma once

#include <trefoilknots/app/Settings.h>
#include <trefoilknots/geometry/Torus.h>
#include <trefoilknots/geometry/TrefoilKnot.h>
#include <trefoilknots/math/Matrix4.h>
#include <trefoilknots/text/BitmapFont.h>

struct GLFWwindow;

namespace trefoil {

// GL names of one uploaded mesh; 0 means not created yet.
struct MeshBuffers {
    unsigned int vertexArray = 0;
    unsigned int vertexBuffer = 0; // array buffer: the interleaved vertex array
    unsigned int indexBuffer = 0;  // element array buffer: the triangle indices
};

// State shared by start-up, the renderer, the input handlers and the overlay. Main thread only;
// the callbacks run inside glfwPollEvents on that thread, so nothing is locked.
struct AppState {
    GLFWwindow* window = nullptr;
    int windowWidth = 1500; // screen coordinates
    int windowHeight = 500;
    int framebufferWidth = 1500; // pixels
    int framebufferHeight = 500;
    bool leftButtonDown = false;
    bool rightButtonDown = false;
    bool middleButtonDown = false;
    double cursorX = 0; // position of the last button event or processed drag step
    double cursorY = 0;
    float modelAngleX = SCENE_START.modelAngleX; // degrees, unbounded
    float modelAngleY = SCENE_START.modelAngleY;
    float viewDistance = SCENE_START.viewDistance; // scene units in front of the eye, unbounded
    int fillMode = SCENE_START.fillMode;           // 0 filled, 1 lines, 2 points
    MeshBuffers smoothKnotBuffers;
    MeshBuffers flatKnotBuffers;
    MeshBuffers torusBuffers;
    unsigned int gridTexture = 0;
    ViewSettings views;                         // the surfaces only until the panel turns views on
    LightingSettings lighting = LIGHTING_START; // what drawScene lights the scene with
    TextureSettings texture = TEXTURE_START;
    CameraSettings camera = CAMERA_START;
    bool showLightMarker = false;             // while the panel's Light tab is open
    bool showTorus = SCENE_START.showTorus;   // never reset by initAppState
    int leafCount = SMOOTH_KNOT_START.leaves; // 2..10, never reset by initAppState
};

extern AppState appState;

// Process-wide objects, constructed in this order before main and destroyed in reverse.
extern Matrix4 projectionMatrix;
extern Matrix4 modelViewMatrix;
extern BitmapFont infoFont;
extern Torus torus;
extern TrefoilKnot flatKnot;
extern TrefoilKnot smoothKnot;

// Resets every state variable except window, showTorus and leafCount to its initial value, then
// prints smoothKnot's description to standard output. Returns true.
bool initAppState();

} // namespace trefoil
