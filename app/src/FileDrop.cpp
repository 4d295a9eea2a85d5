/*
 * Takes files dropped on the window: a PNG replaces the grid texture, a .json file is loaded as a
 * lesson, and anything else is refused with a notice. A new texture is fully made before the
 * current one is given up, so a failed drop leaves the display as it was. The grid's own texture
 * is set aside at the first successful drop and comes back through restoreGridTexture. Texture
 * work needs the GL context current.
 */
#include <trefoilknots/app/FileDrop.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/LessonFile.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/app/TextureLoader.h>
#include <trefoilknots/image/Png.h>

#include <glad/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace trefoil {

namespace {

struct Dropped {
    unsigned int grid = 0; // the grid's texture, kept while a dropped one is shown
    std::string name;      // the dropped texture's file; empty: the grid is shown
    std::string result;
};
Dropped dropped;

// The extension after the last dot of the last path component, in lower case.
std::string extensionOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" gives "", while "a.b/C.PNG" gives
    // ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string extension = path.substr(dot);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // beyond ASCII can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

void report(const std::string& text, bool failed) {
    dropped.result = text;
    showNotice(text, failed);
    std::printf("%s%s\n", failed ? "[ERROR] " : "", text.c_str());
    std::fflush(stdout);
}

} // namespace

bool useDroppedTexture(const std::string& path) {
    const std::string shown = fullPath(path);
    Png png;
    if (!png.read(path.c_str())) {
        std::string why = png.getErrorMessage();
        if (!png.getFileError().empty()) {
            why += " " + png.getFileError();
        }
        report("Could not use " + shown + " as the texture: " + why, true);
        return false;
    }
    GLint largest = 0;
    // Checked before any texture is made, so that an oversized image is refused with both sizes
    // named.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (png.getWidth() > largest || png.getHeight() > largest) {
        report("Could not use " + shown + " as the texture: " + std::to_string(png.getWidth()) +
                   " x " + std::to_string(png.getHeight()) + " is larger than the " +
                   std::to_string(largest) + " x " + std::to_string(largest) +
                   " the graphics driver takes",
               true);
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const unsigned int texture = createTextureFromPixels(png.getWidth(), png.getHeight(),
                                                         png.getBitCount(), png.getData(), true);
    // Puts the earlier binding back before the result is tested, so success and failure both leave
    // it unchanged.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    if (texture == 0) {
        report("Could not use " + shown + " as the texture: the graphics driver could not hold " +
                   "its " + std::to_string(png.getWidth()) + " x " +
                   std::to_string(png.getHeight()) + " pixels",
               true);
        return false;
    }
    // An empty name means gridTexture is still the grid, so its id is kept for later. Otherwise
    // gridTexture is an earlier dropped texture, which nothing else here keeps, and it is deleted.
    // Dropping A then B therefore deletes A and keeps the grid.
    if (dropped.name.empty()) {
        dropped.grid = appState.gridTexture;
    } else {
        glDeleteTextures(1, &appState.gridTexture);
    }
    appState.gridTexture = texture;
    dropped.name = path;
    report("Texture of the right knot: " + shown + " (" + std::to_string(png.getWidth()) + " x " +
               std::to_string(png.getHeight()) + ")",
           false);
    return true;
}

void restoreGridTexture() {
    if (dropped.name.empty()) {
        return;
    }
    // Deletes the dropped texture while gridTexture still holds its id; the next line overwrites
    // it.
    glDeleteTextures(1, &appState.gridTexture);
    appState.gridTexture = dropped.grid;
    dropped.grid = 0;
    dropped.name.clear();
    report("Texture of the right knot: the grid", false);
}

const std::string& droppedTextureName() {
    return dropped.name;
}

const std::string& lastDropResult() {
    return dropped.result;
}

// Files are taken in order, so of several good PNGs the last stays shown, and the result kept is
// that of the last file. A null path becomes "", has no extension and is refused.
void onDrop(GLFWwindow* /*window*/, int count, const char** paths) {
    for (int i = 0; i < count; ++i) {
        const std::string path = paths[i] ? paths[i] : "";
        const std::string extension = extensionOf(path);
        if (extension == ".png") {
            useDroppedTexture(path);
        } else if (extension == ".json") {
            bool failed = false;
            dropped.result = loadLesson(path, failed); // logged there
            showNotice(dropped.result, failed);
        } else {
            report("Could not take " + fullPath(path) +
                       ": only a PNG (the right knot's texture) or a lesson (.json) can be "
                       "dropped",
                   true);
        }
    }
}

} // namespace trefoil
