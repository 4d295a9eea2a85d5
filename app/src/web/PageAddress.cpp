#include "../PageAddress.h"

#include <trefoilknots/app/Lesson.h>
#include <trefoilknots/app/LessonFile.h>
#include <trefoilknots/app/Notice.h>
#include <trefoilknots/lesson/LessonAddress.h>

#include <emscripten.h>

#include <string>
#include <utility>

namespace trefoil {

namespace {

constexpr char SOURCE[] = "the page's address";
// How often the settings are looked at, and how long they must hold still before the address
// follows them, in milliseconds: the address bar changes a few times a second at most, and a
// drag's settings are written once it stops.
constexpr double LOOK_EVERY_MS = 100;
constexpr double HOLD_STILL_MS = 250;

// The fragment without its '#' (empty for none or a bare '#'), as the browser keeps it:
// anything beyond the URL's own characters percent-encoded.
EM_JS(int, fragmentBytes, (), { return lengthBytesUTF8(location.hash.substring(1)) + 1; });
EM_JS(void, copyFragment, (char* into, int size),
      { stringToUTF8(location.hash.substring(1), into, size); });

// In place of the page's address, keeping its path and query: no step in the history, and no
// hashchange event. An empty fragment leaves none, not a bare '#'.
EM_JS(void, replaceFragment, (const char* fragment), {
    const text = UTF8ToString(fragment);
    history.replaceState(history.state, "",
                         location.pathname + location.search + (text ? "#" + text : ""));
});

// Whether the user has given the page another fragment since the last call (a hashchange: the
// page is not loaded again).
EM_JS(int, fragmentArrived, (), {
    if (!Module["fragmentWatched"]) {
        Module["fragmentWatched"] = true;
        window.addEventListener(
            "hashchange", function() { Module["fragmentArrived"] = true; });
    }
    const arrived = Module["fragmentArrived"] ? 1 : 0;
    Module["fragmentArrived"] = false;
    return arrived;
});

struct Follow {
    LessonState written; // what the address holds
    LessonState seen;    // at the last look
    double seenSince = 0;
    double lookedAt = 0;
};
Follow follow;

std::string currentFragment() {
    std::string fragment(static_cast<std::size_t>(fragmentBytes()), '\0');
    copyFragment(fragment.data(), static_cast<int>(fragment.size()));
    fragment.resize(fragment.size() - 1);
    return fragment;
}

void takeFragment() {
    const std::string fragment = currentFragment();
    if (!fragment.empty()) {
        std::string text;
        std::string why;
        bool failed = true;
        const std::string message = LessonAddress::text(fragment, text, why)
                                        ? loadLessonText(text, SOURCE, failed)
                                        : refuseLesson(SOURCE, why);
        showNotice(message, failed);
    }
    follow.written = follow.seen = currentLesson();
    follow.seenSince = emscripten_get_now();
}

} // namespace

void startFromPageAddress() {
    fragmentArrived(); // from here on
    takeFragment();
}

void followInPageAddress() {
    if (fragmentArrived()) {
        takeFragment();
        return;
    }
    const double now = emscripten_get_now();
    if (now - follow.lookedAt < LOOK_EVERY_MS) {
        return;
    }
    follow.lookedAt = now;
    LessonState lesson = currentLesson();
    if (!(lesson == follow.seen)) {
        follow.seen = std::move(lesson);
        follow.seenSince = now;
        return;
    }
    if (!(lesson == follow.written) && now - follow.seenSince >= HOLD_STILL_MS) {
        const bool start = lesson == startLesson();
        replaceFragment(start ? "" : LessonAddress::fragment(compactLessonText(lesson)).c_str());
        follow.written = std::move(lesson);
    }
}

} // namespace trefoil
