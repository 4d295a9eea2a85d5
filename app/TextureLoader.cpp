#include "app/TextureLoader.h"

#include "image/Png.h"

#include <glad/gl.h>

unsigned createTextureFromPng(const char* fileName, bool repeat) {
    // The decoded pixels live only until the upload is done.
    Png png;
    if (!png.read(fileName)) {
        return 0;
    }
    return createTextureFromPixels(png.getWidth(), png.getHeight(), png.getBitCount(),
                                   png.getData(), repeat);
}

unsigned createTextureFromPixels(int width, int height, int bitCount, const unsigned char* pixels,
                                 bool repeat) {
    GLenum format = 0;
    switch (bitCount) {
    case 32:
        format = GL_RGBA;
        break;
    case 24:
        format = GL_RGB;
        break;
    case 8:
        // The core profile has no luminance format: one red channel, swizzled to grey below.
        format = GL_RED;
        break;
    default:
        return 0;
    }
    if (width <= 0 || height <= 0 || !pixels) {
        return 0;
    }
    const GLint internalFormat = format == GL_RED ? GL_R8 : static_cast<GLint>(format);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL_CLAMP, the legacy choice for "no repeat", is not accepted by a core context.
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (format == GL_RED) {
        const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, grey);
    }

    // Our rows have no padding. Under the usual alignment of 4, GL would read past the end of
    // each 8- or 24-bit row whose length is not a multiple of 4, and past the end of the data.
    GLint previousAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}
