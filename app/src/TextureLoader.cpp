#include <trefoilknots/app/TextureLoader.h>

#include <trefoilknots/gl/GlDialect.h>
#include <trefoilknots/image/Png.h>

#include <glad/gl.h>

#include "BackgroundThreads.h"

#include <future>
#include <memory>
#include <string>
#include <system_error>

namespace trefoil {

namespace {

// The image, or null when the file could not be read or decoded.
std::unique_ptr<Png> readPng(const char* fileName) {
    auto png = std::make_unique<Png>();
    if (!png->read(fileName)) {
        return nullptr;
    }
    return png;
}

// The read startReadingPng started, until createTextureFromPng takes it. The future's shared
// state hands the Png from the worker to the main thread with the ordering that needs; nothing
// else is shared. An unused read is waited for when the program ends.
struct ReadAhead {
    std::string fileName;
    std::future<std::unique_ptr<Png>> png;
};
ReadAhead readAhead;

} // namespace

void startReadingPng(const char* fileName) {
    readAhead = {};
    if (!fileName || !backgroundThreadsRun()) {
        return;
    }
    try {
        readAhead.png = std::async(
            std::launch::async, [name = std::string(fileName)] { return readPng(name.c_str()); });
        readAhead.fileName = fileName;
    } catch (const std::system_error&) {
        // No thread: the texture's own call reads the file.
    }
}

unsigned createTextureFromPng(const char* fileName, bool repeat) {
    // The decoded pixels live only until the upload is done.
    const bool ahead = fileName && readAhead.png.valid() && readAhead.fileName == fileName;
    const std::unique_ptr<Png> png = ahead ? readAhead.png.get() : readPng(fileName);
    if (!png) {
        return 0;
    }
    return createTextureFromPixels(png->getWidth(), png->getHeight(), png->getBitCount(),
                                   png->getData(), repeat);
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
    // A texture wider or taller than the driver allows is an error GL reports only through
    // glGetError, leaving an empty texture that samples as black: refuse it before anything is
    // made.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        return 0;
    }
    const GLint internalFormat = static_cast<GLint>(format);

    // Errors left by earlier calls must not be taken for the upload's, which is checked below.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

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
        gl::uploadSwizzledR8(width, height, pixels, grey);
    } else {
        // Our rows have no padding. Under the usual alignment of 4, GL would read past the end
        // of each 24-bit row whose length is not a multiple of 4, and past the end of the data.
        GLint previousAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    // Within the size limit a driver may still run out of memory for the image or its mipmaps.
    if (glGetError() != GL_NO_ERROR) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

} // namespace trefoil
