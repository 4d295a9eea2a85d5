/*
 * Keeps a single message, shows it at the bottom right for NOTICE_SECONDS and then drops it.
 * showNotice only stores the text; the clock starts when drawNotice first draws it, and
 * currentNotice clears it once its time is up.
 */
#include <trefoilknots/app/Notice.h>

#include <trefoilknots/app/AppState.h>
#include <trefoilknots/app/InfoOverlay.h>
#include <trefoilknots/app/SceneRenderer.h>
#include <trefoilknots/app/Timer.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace trefoil {

namespace {

struct Shown {
    std::string text;
    bool failed = false;
    std::optional<Timer> since; // from the first frame that draws it
};
Shown notice;

constexpr int NOTICE_MARGIN = 4;

} // namespace

void showNotice(const std::string& text, bool failed) {
    notice.text = text;
    // Stopping the clock gives the new text its full time, even if it replaces one about to
    // expire.
    notice.failed = failed;
    notice.since.reset();
}

const std::string& currentNotice() {
    // A notice not yet drawn has no clock and so cannot expire.
    if (notice.since && notice.since->elapsedSeconds() >= NOTICE_SECONDS) {
        clearNotice();
    }
    return notice.text;
}

void drawNotice() {
    if (currentNotice().empty()) {
        return;
    }
    if (!notice.since) {
        notice.since.emplace();
    }
    applyOverlayProjection();
    infoFont.setWindowSize(appState.windowWidth, appState.windowHeight);
    if (notice.failed) {
        infoFont.setColor(1, 0.4f, 0.4f, 1);
    } else {
        infoFont.setColor(0.4f, 1, 0.4f, 1);
    }
    // The width sets the left edge: 200 pixels of text in a window 800 wide start at 800 - 200 - 4
    // = 596.
    const int width = infoFont.getTextWidth(notice.text.c_str());
    infoFont.drawText(static_cast<float>(appState.windowWidth - width - NOTICE_MARGIN), 1,
                      notice.text.c_str());
    applySceneProjection();
}

void clearNotice() {
    notice = Shown();
}

std::string fullPath(const std::string& name) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(
        std::filesystem::path(std::u8string(name.begin(), name.end())), error);
    if (error) {
        return name;
    }
    // Normalising works on the text alone: "/a/b/../c" becomes "/a/c".
    const std::u8string text = absolute.lexically_normal().u8string();
    return std::string(text.begin(), text.end());
}

} // namespace trefoil
