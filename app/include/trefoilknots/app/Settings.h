#pragma once

#include <array>

namespace trefoil {

// The parameters of the three meshes and of the scene as plain values, and the values the
// program starts with: the meshes are built from these, and the panel's reset returns to them.

struct KnotSettings {
    float majorRadius; // finite and > 0; other values are refused (the knot keeps its own)
    float minorRadius;
    float tubeRadius;
    int leaves;  // KNOT_LEAVES_RANGE
    int sectors; // KNOT_SECTORS_RANGE
    int sides;   // KNOT_SIDES_RANGE
    bool smooth;
    int tubeMode; // 0 Project, 1 Transform; other values are refused
    int upAxis;   // 1 X, 2 Y, 3 Z; other values are refused
    bool insideOut;
    bool operator==(const KnotSettings&) const = default;
};

struct TorusSettings {
    float majorRadius; // finite and > 0, as for the knots
    float minorRadius;
    int sectors; // TORUS_SECTORS_RANGE
    int sides;   // TORUS_SIDES_RANGE
    bool smooth;
    int upAxis; // 1..3
    bool operator==(const TorusSettings&) const = default;
};

// The line views of the Tube tab, in its order, and the meshes each can be drawn for.
enum class LineView { Path, Rings, Normals, Seam, Wireframe, Frame };
constexpr int LINE_VIEW_COUNT = 6;
enum class ViewMesh { Left, MiddleAndRight, Torus }; // the left knot; the smooth one; the torus
constexpr int VIEW_MESH_COUNT = 3;
// For one view, by ViewMesh: whether it is drawn for that mesh.
using ViewMeshes = std::array<bool, VIEW_MESH_COUNT>;
constexpr ViewMeshes EVERY_MESH{true, true, true};

// What is drawn of each mesh: the lit surface, and the views of how its tube is made, drawn over
// the surface or, with the surface off, instead of it; each view for the meshes chosen for it
// (every mesh at the start).
struct ViewSettings {
    bool surface = true;
    bool path = false;      // the curve the tube follows
    bool rings = false;     // the cross-section ring at every sector
    bool normals = false;   // the vertex normals as short lines
    bool seam = false;      // where the first ring meets the last
    bool wireframe = false; // the triangles' edges
    bool frame = false;     // the tangent and the two axes each ring is built on
    int frameKind = 0;      // 0 the builder's frame, 1 the rotation-minimising frame
    std::array<ViewMeshes, LINE_VIEW_COUNT> meshes{EVERY_MESH, EVERY_MESH, EVERY_MESH,
                                                   EVERY_MESH, EVERY_MESH, EVERY_MESH};

    // The view's own switch, whatever meshes it is chosen for.
    constexpr bool on(LineView v) const {
        switch (v) {
        case LineView::Path:
            return path;
        case LineView::Rings:
            return rings;
        case LineView::Normals:
            return normals;
        case LineView::Seam:
            return seam;
        case LineView::Wireframe:
            return wireframe;
        case LineView::Frame:
            return frame;
        }
        return false;
    }
    ViewMeshes& meshesOf(LineView v) { return meshes[static_cast<int>(v)]; }
    const ViewMeshes& meshesOf(LineView v) const { return meshes[static_cast<int>(v)]; }
    // The view is on and chosen for the mesh.
    constexpr bool shownFor(LineView v, ViewMesh m) const {
        return on(v) && meshes[static_cast<int>(v)][static_cast<int>(m)];
    }
    // The view is drawn for some mesh.
    constexpr bool shownForAny(LineView v) const {
        for (int m = 0; m < VIEW_MESH_COUNT; ++m) {
            if (shownFor(v, static_cast<ViewMesh>(m))) {
                return true;
            }
        }
        return false;
    }
    // Some view is drawn for some mesh.
    constexpr bool anyLines() const {
        for (int v = 0; v < LINE_VIEW_COUNT; ++v) {
            if (shownForAny(static_cast<LineView>(v))) {
                return true;
            }
        }
        return false;
    }
    // The wireframe or the rings drawn for some mesh over its filled surface: the lesson
    // program draws them in the surface's own pass, which costs far less than lines apart.
    constexpr bool surfaceLines(int fillMode) const {
        return surface && fillMode == 0 &&
               (shownForAny(LineView::Wireframe) || shownForAny(LineView::Rings));
    }
    bool operator==(const ViewSettings&) const = default;
};

struct SceneSettings {
    int fillMode; // 0 filled, 1 lines, 2 points; other values are refused
    bool showTorus;
    float modelAngleX; // degrees, unbounded as a mouse drag leaves them, but finite
    float modelAngleY;
    float viewDistance; // unbounded as a right drag leaves it, but finite
    ViewSettings views{};
    bool operator==(const SceneSettings&) const = default;
};

// An RGBA colour or a homogeneous position, as the shader's vec4 uniforms take them.
using Vec4 = std::array<float, 4>;

// The one light of the scene, in eye space: it stays where it is when the scene turns.
struct LightSettings {
    Vec4 position; // w 0: a directional light from direction xyz; w 1: a point light at xyz
    Vec4 ambient;
    Vec4 diffuse;
    Vec4 specular;
    bool operator==(const LightSettings&) const = default;
};

// What one place's surface does with the light. The diffuse alpha is the surface's opacity.
struct MaterialSettings {
    Vec4 ambient;
    Vec4 diffuse;
    Vec4 specular;
    float shininess; // the highlight's exponent: larger is smaller and sharper
    bool operator==(const MaterialSettings&) const = default;
};

// The places of the scene, each with a material of its own.
enum class Place { Left, Middle, Right, Torus };
constexpr int PLACE_COUNT = 4;

// The shading views the lesson program has (see ShadingView in SceneShader.h).
constexpr int SHADING_VIEW_CHOICES = 9;

// How the scene is lit: the light, each place's material, and which terms and which model of
// the lighting the shader uses. The renderer reads it every frame.
struct LightingSettings {
    LightSettings light;
    std::array<MaterialSettings, PLACE_COUNT> materials; // by Place
    bool ambientTerm = true;
    bool diffuseTerm = true;
    bool specularTerm = true;
    int highlight = 0;               // 0 Phong (the view reflected), 1 Blinn-Phong (half vector)
    bool specularFacingOnly = false; // a highlight only where the surface faces the light
    bool perVertex = false;          // lit per vertex (Gouraud) rather than per fragment
    int shadingView = 0;             // how the picture is made: 0..SHADING_VIEW_CHOICES - 1, 0 lit
    const MaterialSettings& material(Place p) const { return materials[static_cast<int>(p)]; }
    MaterialSettings& material(Place p) { return materials[static_cast<int>(p)]; }
    // True when the built-in program draws it: lit, every term on, Phong, per fragment.
    bool builtInModel() const {
        return ambientTerm && diffuseTerm && specularTerm && highlight == 0 &&
               !specularFacingOnly && !perVertex && shadingView == 0;
    }
    bool operator==(const LightingSettings&) const = default;
};

// How the grid texture is sampled on the right knot, and the view of the texture itself.
struct TextureSettings {
    int filter = 2;           // 0 nearest, 1 linear, 2 trilinear (linear between mipmap levels)
    int wrap = 0;             // 0 repeat, 1 mirrored repeat, 2 clamp to the edge
    float coordScale = 1;     // texture coordinates multiplied by it: finite, above 0
    bool showTexture = false; // the texture drawn flat over the scene, its mipmap levels beside
    bool builtIn() const { return filter == 2 && wrap == 0 && coordScale == 1; }
    bool operator==(const TextureSettings&) const = default;
};

// The projection and the pipeline's switches.
struct CameraSettings {
    float fovY = 40;        // vertical field of view of the perspective, degrees, 1..179
    float nearPlane = 0.1f; // distances in front of the eye, 0 < near < far
    float farPlane = 100;
    bool orthographic = false; // the perspective's picture size at the scene's distance, flat
    bool depthTest = true;
    bool cullFaces = true;
    bool blending = true;
    bool operator==(const CameraSettings&) const = default;
};

// A directional light from the viewer's side, grey light and grey surfaces; the torus is the
// knots' grey at 0.4 opacity.
constexpr LightSettings LIGHT_START{
    {0, 0, 1, 0}, {0.3f, 0.3f, 0.3f, 1}, {0.9f, 0.9f, 0.9f, 1}, {1, 1, 1, 1}};
constexpr MaterialSettings KNOT_MATERIAL_START{
    {0.5f, 0.5f, 0.5f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.5f, 0.5f, 0.5f, 1}, 16};
constexpr MaterialSettings TORUS_MATERIAL_START{
    {0.5f, 0.5f, 0.5f, 1}, {0.7f, 0.7f, 0.7f, 0.4f}, {0.5f, 0.5f, 0.5f, 1}, 16};
constexpr LightingSettings LIGHTING_START{
    LIGHT_START,
    {KNOT_MATERIAL_START, KNOT_MATERIAL_START, KNOT_MATERIAL_START, TORUS_MATERIAL_START}};

constexpr TextureSettings TEXTURE_START{};
constexpr CameraSettings CAMERA_START{};

// The coarse flat-shaded knot on the left.
constexpr KnotSettings FLAT_KNOT_START{1.0f, 0.5f, 0.2f, 3, 60, 6, false, 0, 3, false};
// The fine smooth-shaded knot in the middle and, textured, on the right.
constexpr KnotSettings SMOOTH_KNOT_START{1.0f, 0.5f, 0.2f, 3, 180, 18, true, 0, 3, false};
constexpr TorusSettings TORUS_START{1.0f, 0.5f, 36, 18, true, 3};
// Filled, torus shown, unturned, 5 units in front of the eye, the surfaces only.
constexpr SceneSettings SCENE_START{0, true, 0, 0, 5};

} // namespace trefoil
