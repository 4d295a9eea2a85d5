#pragma once

namespace trefoil {

// Texture loading: PNG files into OpenGL 2D textures. Needs a current OpenGL 3.3 core context
// with the loader filled in. Nothing is written to the log; the caller reports the outcome.

// Reads the PNG file and makes a 2D texture of it with a full mipmap chain, minified with
// GL_LINEAR_MIPMAP_LINEAR and magnified with GL_LINEAR, wrapped with GL_REPEAT on S and T when
// repeat is true and GL_CLAMP_TO_EDGE otherwise. The image's top row is at t = 0.
// Returns the texture name, still bound to GL_TEXTURE_2D on the active unit; 0 when the file
// cannot be read or decoded or the driver cannot hold the image (see createTextureFromPixels),
// in which case no texture name is left and the binding is unchanged.
// If startReadingPng was called with the same file name and its read has not been used yet,
// this waits for that read and uses its result instead of reading the file again.
unsigned createTextureFromPng(const char* fileName, bool repeat);

// Starts reading and decoding the PNG file on a worker thread, so that the work overlaps
// whatever the caller does meanwhile (window and context creation); the next
// createTextureFromPng with the same file name takes the result. Touches no GL state and needs
// no context. Calling it again replaces an unused earlier read (after waiting for it). Without
// a thread to spare nothing starts, and createTextureFromPng reads the file itself. Main thread
// only, like createTextureFromPng; null is ignored.
void startReadingPng(const char* fileName);

// The upload half of createTextureFromPng, for pixels already in memory: width x height pixels
// of bitCount bits (32: RGBA, 24: RGB, 8: one grey channel, sampled as grey with alpha 1),
// rows tightly packed from the top down. Rows of any length are read correctly: the unpack
// alignment is 1 for the upload and is restored afterwards.
// Returns 0 without creating a texture for any other bit count, a size that is not positive,
// a width or height over GL_MAX_TEXTURE_SIZE, or null pixels; also 0 when GL reports an error
// for the upload (out of memory, for instance), after deleting the texture it made and binding
// back the texture bound before. Errors pending in GL before the call are cleared, so that
// they are not taken for the upload's.
unsigned createTextureFromPixels(int width, int height, int bitCount, const unsigned char* pixels,
                                 bool repeat);

} // namespace trefoil
