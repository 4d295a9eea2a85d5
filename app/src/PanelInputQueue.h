#pragma once

#include <GLFW/glfw3.h>

#include <cstddef>
#include <deque>

namespace trefoil {

// The panel's input events in the order they came, handed on so that each key and each button
// changes at most once a frame. Dear ImGui takes input as state read once a frame (a key is down
// or up when the frame begins), so a press and release that both arrive within one frame, common
// below about 10 frames a second, would never be seen; queued, each reaches the panel in a frame
// of its own. Changes of different keys and buttons pass together, in order (Ctrl down and a
// click: a Ctrl+click), and so do characters, scrolls and pointer moves, which ImGui queues
// itself or reads as they stand. The panel reads the pointer and the buttons as they are when
// the frame begins, not as they were at the event: the queue keeps the pointer's place and the
// buttons as of the last event handed on (mouse()), for the panel to see instead, so that a
// click handed on late still lands where it was made. Main thread only.
class PanelInputQueue {
public:
    // Where the events go when handed on: each may be null, and then its events are dropped.
    struct Sink {
        GLFWmousebuttonfun mouseButton = nullptr;
        GLFWkeyfun key = nullptr;
        GLFWcharfun character = nullptr;
        GLFWscrollfun scroll = nullptr;
        GLFWcursorposfun cursorPos = nullptr;
    };

    // The pointer and the buttons as the events handed on so far leave them.
    struct Mouse {
        bool placed = false; // whether a pointer move has been handed on yet
        double x = 0, y = 0;
        unsigned known = 0;      // a bit for each button an event has been handed on for
        unsigned down = 0;       // of those, the ones held
        unsigned pressedNow = 0; // pressed by the last deliverOneChange
    };

    void mouseButton(GLFWwindow* window, int button, int action, int mods);
    void key(GLFWwindow* window, int key, int scancode, int action, int mods);
    void character(GLFWwindow* window, unsigned int codepoint);
    void scroll(GLFWwindow* window, double x, double y);
    void cursorPos(GLFWwindow* window, double x, double y);

    // Hands `sink` the events in order, up to the first change of a key or button that this call
    // has already changed (at most 16 different ones); returns how many it handed on. Events that
    // the sink's calls queue meanwhile wait for the next call.
    std::size_t deliverOneChange(const Sink& sink);
    const Mouse& mouse() const { return mouseState; }
    bool empty() const { return events.empty(); }
    std::size_t size() const { return events.size(); }
    // Drops the events and forgets the pointer and the buttons.
    void clear() {
        events.clear();
        forgetMouse();
    }
    // Until the next events are handed on, nothing is known of the pointer or the buttons.
    void forgetMouse() { mouseState = Mouse(); }

private:
    enum class Kind { MouseButton, Key, Character, Scroll, CursorPos };
    struct Event {
        Kind kind;
        GLFWwindow* window;
        int code;     // the button, the key or the codepoint
        int scancode; // keys only
        int action;   // buttons and keys
        int mods;     // buttons and keys
        double x, y;  // scrolls and pointer moves
    };
    std::deque<Event> events;
    Mouse mouseState;
};

} // namespace trefoil
