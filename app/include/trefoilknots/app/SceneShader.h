#pragma once

#include <trefoilknots/app/Settings.h>

namespace trefoil {

// A scene shader program and the locations looked up once after linking.
// A name of 0 means not built; a location of -1 means the GL found no such name, and a uniform
// set there is ignored: the built-in program has none of the lesson program's switches.
struct SceneShader {
    unsigned int program = 0;
    int matrixModelView = -1;
    int matrixModelViewProjection = -1;
    int matrixNormal = -1;
    int lightPosition = -1;
    int lightAmbient = -1;
    int lightDiffuse = -1;
    int lightSpecular = -1;
    int materialAmbient = -1;
    int materialDiffuse = -1;
    int materialSpecular = -1;
    int materialShininess = -1;
    int map0 = -1;
    int textureUsed = -1;
    // The lesson program's switches and views.
    int ambientTerm = -1;
    int diffuseTerm = -1;
    int specularTerm = -1;
    int blinnPhong = -1;
    int specularFacingOnly = -1;
    int perVertex = -1;
    int shadingView = -1;
    int texCoordScale = -1;
    int depthNear = -1;
    int depthFar = -1;
    int frontFaceColour = -1;
    int backFaceColour = -1;
    int mipmapColours = -1;
    int surfaceLines = -1;
    int surfaceGrid = -1;
    int wireframeColour = -1;
    int ringsColour = -1;
    int vertexPosition = -1;
    int vertexNormal = -1;
    int vertexTexCoord = -1;
};

extern SceneShader sceneShader;
// The lesson program, made at the first frame that needs it; program 0 until then.
extern SceneShader lessonShader;

// The two sources of the scene program: per-fragment Phong lighting with an optional texture
// that modulates ambient and diffuse light but not the highlights.
extern const char* const SCENE_VERTEX_SHADER;
extern const char* const SCENE_FRAGMENT_SHADER;

// The lesson program: the same lighting, with each term switchable, Blinn-Phong highlights, a
// highlight only where the surface faces the light, per-vertex (Gouraud) lighting and the
// shading views, all as uniforms that start at the built-in program's picture. Each stage's
// source is three strings joined: the version line, the part both stages share (the uniforms
// and the lighting function), and the stage's own body.
extern const char* const LESSON_VERSION_LINE;
extern const char* const LESSON_COMMON;
extern const char* const LESSON_VERTEX_BODY;
extern const char* const LESSON_FRAGMENT_BODY;

// The tube views' lines drawn in the surfaces' own pass, added to whichever program draws: its
// fragment source's "void main()" is renamed SURFACE_LINES_MAIN_NAME and SURFACE_LINES_FRAGMENT,
// a main that calls it and then draws the lines (from texCoord0 into fragColor), appended.
extern const char* const SURFACE_LINES_MAIN_NAME;
extern const char* const SURFACE_LINES_FRAGMENT;

// The shading views, as the lesson program's shadingView uniform takes them.
enum class ShadingView {
    Lit,         // the lighting, as the built-in program draws it
    Normals,     // the eye-space normal, each component from -1..1 to 0..1 as red, green, blue
    TexCoords,   // the texture coordinate, scaled and wrapped to 0..1, as red and green
    Depth,       // white at the near end of the scene, black at the far end
    Ambient,     // one lighting term alone
    Diffuse,     //
    Specular,    //
    Faces,       // front faces FRONT_FACE_COLOUR, back faces BACK_FACE_COLOUR
    MipmapLevel, // the grid texture's mipmap level as MIPMAP_LEVEL_COLOURS
};
static_assert(static_cast<int>(ShadingView::MipmapLevel) + 1 == SHADING_VIEW_CHOICES);
constexpr float FRONT_FACE_COLOUR[3] = {0.2f, 0.5f, 1.0f};
constexpr float BACK_FACE_COLOUR[3] = {1.0f, 0.45f, 0.1f};
// Level 0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 and beyond magenta: the level a pixel's
// footprint on the texture asks for, rounded down (trilinear filtering blends it with the next).
constexpr float MIPMAP_LEVEL_COLOURS[6][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                              {0, 1, 1}, {0, 0, 1}, {1, 0, 1}};

} // namespace trefoil
