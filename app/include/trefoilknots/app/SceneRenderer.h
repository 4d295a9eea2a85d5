#pragma once

#include <array>
#include <vector>

namespace trefoil {

// The 3D scene on the graphics card: fixed GL state, the Phong shader program, one vertex array
// with vertex and index buffers per mesh, the perspective projection and the drawing of a frame.
// All functions need the window's context current and the GL entry points loaded.

// Fixed state, once after the context exists: unpack alignment 4, depth test (GL_LEQUAL, clear
// depth 1), back-face culling with counter-clockwise front faces, clear colour (0, 0, 0, 0),
// clear stencil 0. Blending is left alone: the text renderer turns it on.
void setupGlState();

// Compiles and links the scene program into sceneShader, looks up its locations and sets the
// constant light and material uniforms. Compile and link logs are written to standard output
// after a "===== ... Log =====" header. True when the program linked.
bool buildSceneShader();

// The same from given sources; buildSceneShader passes the scene's own.
bool buildShaderProgram(const char* vertexSource, const char* fragmentSource);

// Uploads torus, flatKnot and smoothKnot (again). Names are created once and kept; the buffer
// contents are replaced on every call, and each vertex array keeps its own index buffer. Once the
// tube views exist, each uploaded mesh's views are rebuilt with it.
void uploadMeshes();
// The same for the meshes flagged only.
void uploadMeshes(bool torusChanged, bool flatKnotChanged, bool smoothKnotChanged);

// Makes the tube views (their shader program and the lines of all three meshes) unless they
// exist: called when a view is first turned on, so that a run that never shows one creates
// nothing for them. A shader failure is logged and the views then draw nothing.
void prepareTubeViews();

// Reads the window and framebuffer sizes from GLFW into appState and sets the viewport to the
// whole framebuffer. The first step of both projections.
void refreshSizesAndViewport();

// Refreshes window and framebuffer sizes from GLFW, sets the viewport to the framebuffer and
// projectionMatrix to a 40-degree vertical perspective for the window's aspect ratio,
// near 0.1, far 100.
void applySceneProjection();

// GL state of fill mode 0 filled (depth test and culling on), 1 lines, 2 points (both off).
// The polygon mode is global: it applies to the overlay's glyph quads as well.
void applyFillMode(int mode);

// Clears and draws the three places: flat knot left, smooth knot middle, textured smooth knot
// right, and the translucent torus over the first two while showTorus; of each mesh the lit
// surface and the tube views that appState.views asks for, each view for the meshes chosen for
// it, the views after every surface so that they are depth-tested against the whole scene. The
// wireframe and the rings over a filled surface are drawn in the surface's own pass, by the
// program drawing with the lines added (ScenePrograms::withSurfaceLines), and as lines apart
// where that program cannot take them. Leaves program 0, vertex array 0 and texture 0 bound.
// With the surfaces only (the start) it draws what it always has and nothing more.
void drawScene();

// A point in window coordinates: screen units, x right, y down, as the panel counts them.
using ScreenPoint = std::array<float, 2>;

// Where the knots of the three places (left, middle, right) show in the window now: each
// triangle's corners, edge midpoints and centre, projected for the scene's turn and distance and
// the window's size; points behind the eye are left out. No GL.
std::vector<ScreenPoint> knotScreenPoints();

// Deletes every mesh buffer, vertex array and the grid texture, leaving their names 0, and the
// tube views' objects. The scene program stays.
void releaseGlObjects();

} // namespace trefoil
