/*
 * Holds the GLSL text of the programs that light the meshes, and the two records through which the
 * renderer reaches them. The scene pair is complete as it stands and goes straight to
 * buildShaderProgram. The lesson text comes in pieces that compile only when joined in order: the
 * version line, the common part, then the body of one stage. The line-drawing piece goes after a
 * fragment body whose main has been renamed. Both vertex shaders place positions, normals and
 * texture coordinates at locations 0, 1 and 2, so one vertex array can serve either.
 */
#include <trefoilknots/app/SceneShader.h>

namespace trefoil {

// buildShaderProgram fills this record, and uploadMesh reads the attribute locations from it, so
// the program must be built before the first mesh upload.
SceneShader sceneShader;

// Lighting is worked out in eye space. The normal goes through with w 1, which is harmless because
// drawScene clears the translation of matrixNormal first; otherwise each normal would be shifted
// by the model's place. That matrix is the model-view itself, which suits rotations; an uneven
// scale would need the inverse transpose instead.
const char* const SCENE_VERTEX_SHADER = R"(
// GLSL version (OpenGL 3.3)
#version 330
// uniforms
uniform mat4 matrixModelView;
uniform mat4 matrixNormal;
uniform mat4 matrixModelViewProjection;
// vertex attribs (input)
layout(location=0) in vec3 vertexPosition;
layout(location=1) in vec3 vertexNormal;
layout(location=2) in vec2 vertexTexCoord;
// varyings (output)
out vec3 esVertex;
out vec3 esNormal;
out vec2 texCoord0;
void main()
{
    esVertex = vec3(matrixModelView * vec4(vertexPosition, 1.0));
    esNormal = vec3(matrixNormal * vec4(vertexNormal, 1.0));
    texCoord0 = vertexTexCoord;
    gl_Position = matrixModelViewProjection * vec4(vertexPosition, 1.0);
}
)";

// The order of the sums matters: the texture multiplies ambient and diffuse, and the highlight is
// added afterwards, so it keeps its own colour. dotVR is clamped at 0 because pow is undefined for
// a negative base. Alpha is the diffuse material's, so lighting never changes how translucent a
// surface is.
const char* const SCENE_FRAGMENT_SHADER = R"(
// GLSL version (OpenGL 3.3)
#version 330
// uniforms
uniform vec4 lightPosition;             // should be in the eye space
uniform vec4 lightAmbient;              // light ambient color
uniform vec4 lightDiffuse;              // light diffuse color
uniform vec4 lightSpecular;             // light specular color
uniform vec4 materialAmbient;           // material ambient color
uniform vec4 materialDiffuse;           // material diffuse color
uniform vec4 materialSpecular;          // material specular color
uniform float materialShininess;        // material specular shininess
uniform sampler2D map0;                 // texture map #1
uniform bool textureUsed;               // flag for texture
// varyings (input)
in vec3 esVertex;
in vec3 esNormal;
in vec2 texCoord0;
// output
out vec4 fragColor;
void main()
{
    vec3 normal = normalize(esNormal);
    vec3 light;
    if(lightPosition.w == 0.0)
    {
        light = normalize(lightPosition.xyz);
    }
    else
    {
        light = normalize(lightPosition.xyz - esVertex);
    }
    vec3 view = normalize(-esVertex);
    vec3 reflectVec = reflect(-light, normal);  // 2 * N * (N dot L) - L

    vec3 color = lightAmbient.rgb * materialAmbient.rgb;        // begin with ambient
    float dotNL = max(dot(normal, light), 0.0);
    color += lightDiffuse.rgb * materialDiffuse.rgb * dotNL;    // add diffuse
    if(textureUsed)
        color *= texture(map0, texCoord0).rgb;                  // modulate texture map
    float dotVR = max(dot(view, reflectVec), 0.0);
    color += pow(dotVR, materialShininess) * lightSpecular.rgb * materialSpecular.rgb; // add specular
    fragColor = vec4(color, materialDiffuse.a);                 // set frag color
}
)";

} // namespace trefoil

namespace trefoil {

// The upload functions of the renderer take the record as a parameter, so they work on this one as
// on sceneShader.
SceneShader lessonShader;

// The version directive may follow nothing but blanks and comments, so this piece comes first in
// either stage, and the other lesson pieces must carry none.
const char* const LESSON_VERSION_LINE = "#version 330\n";

const char* const LESSON_COMMON = R"(
uniform vec4 lightPosition;             // in eye space; w 0: a direction towards the light
uniform vec4 lightAmbient;
uniform vec4 lightDiffuse;
uniform vec4 lightSpecular;
uniform vec4 materialAmbient;
uniform vec4 materialDiffuse;
uniform vec4 materialSpecular;
uniform float materialShininess;
uniform bool ambientTerm;
uniform bool diffuseTerm;
uniform bool specularTerm;
uniform bool blinnPhong;                // the half vector instead of the reflected light
uniform bool specularFacingOnly;        // no highlight where the surface faces away
uniform bool perVertex;                 // lit at the vertices, the colours interpolated
// The three terms at one point of the surface, in eye space.
struct Terms
{
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};
Terms lightTerms(vec3 esVertex, vec3 esNormal)
{
    vec3 normal = normalize(esNormal);
    vec3 light;
    if(lightPosition.w == 0.0)
        light = normalize(lightPosition.xyz);
    else
        light = normalize(lightPosition.xyz - esVertex);
    vec3 view = normalize(-esVertex);
    float dotNL = max(dot(normal, light), 0.0);
    float highlight;
    if(blinnPhong)
        highlight = max(dot(normal, normalize(light + view)), 0.0);
    else
        highlight = max(dot(view, reflect(-light, normal)), 0.0);
    Terms t;
    t.ambient = ambientTerm ? lightAmbient.rgb * materialAmbient.rgb : vec3(0.0);
    t.diffuse = diffuseTerm ? lightDiffuse.rgb * materialDiffuse.rgb * dotNL : vec3(0.0);
    bool lit = specularTerm && (!specularFacingOnly || dot(normal, light) > 0.0);
    t.specular = lit ? pow(highlight, materialShininess) * lightSpecular.rgb * materialSpecular.rgb
                     : vec3(0.0);
    return t;
}
)";

// The three colours are written in both branches, since an output left unwritten is undefined. The
// fragment stage reads them only when perVertex is set.
const char* const LESSON_VERTEX_BODY = R"(
uniform mat4 matrixModelView;
uniform mat4 matrixNormal;
uniform mat4 matrixModelViewProjection;
layout(location=0) in vec3 vertexPosition;
layout(location=1) in vec3 vertexNormal;
layout(location=2) in vec2 vertexTexCoord;
out vec3 esVertex;
out vec3 esNormal;
out vec2 texCoord0;
out vec3 vertexAmbient;                 // the terms at the vertex, for per-vertex lighting
out vec3 vertexDiffuse;
out vec3 vertexSpecular;
void main()
{
    esVertex = vec3(matrixModelView * vec4(vertexPosition, 1.0));
    esNormal = vec3(matrixNormal * vec4(vertexNormal, 1.0));
    texCoord0 = vertexTexCoord;
    gl_Position = matrixModelViewProjection * vec4(vertexPosition, 1.0);
    if(perVertex)
    {
        Terms t = lightTerms(esVertex, esNormal);
        vertexAmbient = t.ambient;
        vertexDiffuse = t.diffuse;
        vertexSpecular = t.specular;
    }
    else
    {
        vertexAmbient = vec3(0.0);
        vertexDiffuse = vec3(0.0);
        vertexSpecular = vec3(0.0);
    }
}
)";

// Views 4 to 6 keep one term each, and 0 or an unlisted number gives full lighting. For view 3,
// uploadSwitches keeps depthFar at least 4 above depthNear, so the division is sound: with 8 and
// 12, a point at eye z -9 gives 1 - 0.25 = 0.75. In view 8, 5 texels per pixel give log2 of about
// 2.3 and so colour 2; level 5 and above share the last colour.
const char* const LESSON_FRAGMENT_BODY = R"(
uniform sampler2D map0;
uniform bool textureUsed;
uniform int shadingView;                // see ShadingView
uniform float texCoordScale;
uniform float depthNear;                // eye distances drawn white and black in the depth view
uniform float depthFar;
uniform vec3 frontFaceColour;
uniform vec3 backFaceColour;
uniform vec3 mipmapColours[6];
in vec3 esVertex;
in vec3 esNormal;
in vec2 texCoord0;
in vec3 vertexAmbient;
in vec3 vertexDiffuse;
in vec3 vertexSpecular;
out vec4 fragColor;
vec3 mipmapColour(vec2 uv)
{
    vec2 texels = uv * vec2(textureSize(map0, 0));
    float level = max(log2(max(length(dFdx(texels)), length(dFdy(texels)))), 0.0);
    return mipmapColours[min(int(level), 5)];
}
void main()
{
    vec2 uv = texCoord0 * texCoordScale;
    vec3 color;
    if(shadingView == 1)
        color = normalize(esNormal) * 0.5 + 0.5;
    else if(shadingView == 2)
        color = vec3(fract(uv), 0.0);
    else if(shadingView == 3)
        color = vec3(1.0 - clamp((-esVertex.z - depthNear) / (depthFar - depthNear), 0.0, 1.0));
    else if(shadingView == 7)
        color = gl_FrontFacing ? frontFaceColour : backFaceColour;
    else if(shadingView == 8)
        color = mipmapColour(uv);
    else
    {
        Terms t;
        if(perVertex)
        {
            t.ambient = vertexAmbient;
            t.diffuse = vertexDiffuse;
            t.specular = vertexSpecular;
        }
        else
            t = lightTerms(esVertex, esNormal);
        if(shadingView == 4)
            t.diffuse = t.specular = vec3(0.0);
        else if(shadingView == 5)
            t.ambient = t.specular = vec3(0.0);
        else if(shadingView == 6)
            t.ambient = t.diffuse = vec3(0.0);
        color = t.ambient + t.diffuse;
        if(textureUsed)
            color *= texture(map0, uv).rgb;     // the texture does not tint the highlights
        color += t.specular;
    }
    fragColor = vec4(color, materialDiffuse.a);
}
)";

// A stage may define main once, and SURFACE_LINES_FRAGMENT brings its own, so the shading's main
// takes this heading. The name must match the call made there.
const char* const SURFACE_LINES_MAIN_NAME = "void shadedMain()";

// Needs texCoord0 and fragColor declared before it. Say grid.x is 43.02 and changes by 0.05 per
// pixel across and 0 down: 4 * 0.02 * 0.02 = 0.0016 is below 0.0025, so the fragment is on a ring;
// at 43.03 it is 0.0036 and is not. The unscaled texCoord0 is used, so texCoordScale does not move
// the lines. Rings are written last and win over edges. When the cells shrink below a pixel, the
// line colour covers the surface.
const char* const SURFACE_LINES_FRAGMENT = R"(
// The tube views drawn in the surface's own pass: 1 the triangles' edges, 2 the rings, or both.
// The texture coordinate times surfaceGrid (the mesh's sectors and sides) is whole on the edges
// of the mesh's quads, and the sum of its two parts is whole on the quads' diagonals.
uniform int surfaceLines;
uniform vec2 surfaceGrid;
uniform vec4 wireframeColour;
uniform vec4 ringsColour;
// Whether the fragment is less than half a pixel from where x, changing by dx and dy from one
// pixel to the next, is whole: squared, as a division and a root per line would cost more.
bool onLine(float x, float dx, float dy)
{
    float f = x - floor(x + 0.5);
    return 4.0 * f * f < dx * dx + dy * dy;
}
void main()
{
    shadedMain();
    if(surfaceLines != 0)
    {
        // A line one pixel wide, opaque as the views' lines drawn apart are.
        vec2 grid = texCoord0 * surfaceGrid;
        vec2 dx = dFdx(grid);
        vec2 dy = dFdy(grid);
        bool ring = onLine(grid.x, dx.x, dy.x);
        bool edge = ring || onLine(grid.y, dx.y, dy.y) ||
                    onLine(grid.x + grid.y, dx.x + dx.y, dy.x + dy.y);
        if((surfaceLines & 1) != 0 && edge)
            fragColor = wireframeColour;
        if((surfaceLines & 2) != 0 && ring)
            fragColor = ringsColour;
    }
}
)";

} // namespace trefoil
