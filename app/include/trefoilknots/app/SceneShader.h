#pragma once

namespace trefoil {

// The scene's shader program and the locations looked up once after linking.
// A name of 0 means not built; a location of -1 means the GL found no such name.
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
    int vertexPosition = -1;
    int vertexNormal = -1;
    int vertexTexCoord = -1;
};

extern SceneShader sceneShader;

// The two sources of the scene program: per-fragment Phong lighting with an optional texture
// that modulates ambient and diffuse light but not the highlights.
extern const char* const SCENE_VERTEX_SHADER;
extern const char* const SCENE_FRAGMENT_SHADER;

} // namespace trefoil
