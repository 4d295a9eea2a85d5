#include <trefoilknots/app/Screenshot.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/files/NewFile.h>
#include <trefoilknots/image/Png.h>

#include <glad/gl.h>

#include "UserFileDelivery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace trefoil {

namespace {

bool requested = false;
std::string lastResult;

// Enough for any folder of files a user keeps; a full folder is reported rather than searched
// for ever.
constexpr int MOST_NUMBERS = 100000;

std::string numberedName(const std::string& folder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "knots-%03d.png", number);
    // Joined with the system's own separator; UTF-8 in and out, as every name we pass on.
    const std::filesystem::path path =
        std::filesystem::path(std::u8string(folder.begin(), folder.end())) / name;
    const std::u8string joined = path.u8string();
    return std::string(joined.begin(), joined.end());
}

} // namespace

void requestScreenshot() {
    requested = true;
}

const std::string& lastScreenshotResult() {
    return lastResult;
}

bool saveScreenshot(const std::string& folder, int width, int height,
                    const std::vector<unsigned char>& pixels, std::string& fileName,
                    std::string& error) {
    for (int number = 1; number <= MOST_NUMBERS; ++number) {
        const std::string name = numberedName(folder, number);
        // The name is taken or the create fails: a file that exists, made by anyone, is never
        // touched.
        const FileResult created = NewFile::create(name.c_str());
        if (!created) {
            if (created.step() == FileResult::Step::Open && created.error() == EEXIST) {
                continue;
            }
            error = "cannot create " + name + ": " + created.errorText();
            return false;
        }
        Png png;
        if (!png.save(name.c_str(), width, height, 4, pixels.data())) {
            error = name + ": " + png.getErrorMessage();
            if (!png.getFileError().empty()) {
                error += " " + png.getFileError();
            }
            std::error_code ignored;
            std::filesystem::remove(name, ignored); // the empty file that held the name
            return false;
        }
        fileName = name;
        return true;
    }
    error = "every name up to " + numberedName(folder, MOST_NUMBERS) + " is taken";
    return false;
}

void takeRequestedScreenshot() {
    if (!requested) {
        return;
    }
    requested = false;
    const int width = appState.framebufferWidth;
    const int height = appState.framebufferHeight;
    if (width <= 0 || height <= 0) {
        lastResult = "Failed to save a screenshot: the window has no pixels";
        showNotice(lastResult, true);
        std::printf("[ERROR] %s\n", lastResult.c_str());
        std::fflush(stdout);
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4); // RGBA rows are always whole words
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL counts rows from the bottom, PNG from the top; the window shows no alpha.
    std::vector<unsigned char> pixels(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = &bottomUp[rowBytes * static_cast<std::size_t>(height - 1 - y)];
        unsigned char* to = &pixels[rowBytes * static_cast<std::size_t>(y)];
        std::memcpy(to, from, rowBytes);
        for (std::size_t x = 3; x < rowBytes; x += 4) {
            to[x] = 255;
        }
    }
    std::string fileName;
    std::string error;
    if (saveScreenshot("", width, height, pixels, fileName, error)) {
        // The window has room for the name; the log and the panel give where it went.
        showNotice("Saved a screenshot: " + fileName);
        deliverUserFile(fileName);
        lastResult = "Saved a screenshot: " + fullPath(fileName);
        std::printf("%s\n", lastResult.c_str());
    } else {
        lastResult = "Failed to save a screenshot: " + error;
        showNotice(lastResult, true);
        std::printf("[ERROR] %s\n", lastResult.c_str());
    }
    std::fflush(stdout);
}

} // namespace trefoil
