#pragma once

namespace trefoil::gl {

// The OpenGL the program draws with, as the platform has it: the 3.3 core profile on the
// desktop, OpenGL ES 3.0 in the browser (WebGL 2). Everything else draws through the calls both
// share; what only one has goes through here. Every function but loadEntryPoints and the texts
// needs a current context with the entry points loaded.

// Loads the entry points through the window system's lookup (glfwGetProcAddress). False when
// none could be loaded or the context is older than OpenGL 3.3 (OpenGL ES 3.0 in the browser).
using ProcLookup = void (*(*)(const char* name))();
bool loadEntryPoints(ProcLookup lookup);

// glShaderSource of the one text written for GLSL 330, as the platform's compiler takes it: as
// it is on the desktop; in the browser its "#version" line is dropped and the text starts with
// "#version 300 es" and a float precision line, as GLSL ES wants them first.
void setShaderSource(unsigned int shader, const char* glsl330);

// The version line Dear ImGui's OpenGL backend writes into its own shaders.
const char* panelGlslVersion();

// glClearDepth, which OpenGL ES has only in its float form.
void clearDepth(double depth);

// The widest line glLineWidth draws here: 1 where wide lines are refused (forward-compatible
// contexts, and WebGL, which limits them to 1 almost everywhere), else the driver's limit.
float widestLine();

// The width and height of level 0 of the bound 2D texture; 0 x 0 in the browser, where WebGL
// cannot ask a texture its size.
void boundTextureSize(int& width, int& height);

// Uploads a one-byte-a-texel image to level 0 of the bound 2D texture, its channels made from
// that byte as `swizzle` says (each of red, green, blue, alpha one of GL_RED, GL_ZERO, GL_ONE):
// on the desktop a GL_R8 texture with those swizzles; WebGL has no swizzle, so there the
// image is widened to RGBA8 beforehand. Rows without padding; the unpack alignment is left as
// it was found.
void uploadSwizzledR8(int width, int height, const unsigned char* texels, const int swizzle[4]);

} // namespace trefoil::gl
