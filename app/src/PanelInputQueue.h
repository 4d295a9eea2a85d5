#pragma once

#include <GLFW/glfw3.h>

#include <cstddef>
#include <deque>

namespace trefoil {

// The panel's input events in the order they came, handed on at most one key or button change
// a frame. Dear ImGui takes input as state read once a frame (a key is down or up when the frame
// begins), so a press and release that both arrive within one frame, common below about 10
// frames a second, would never be seen; queued, each reaches the panel in its own frame.
// Characters and scrolls before a key or button event pass in the same frame: ImGui queues them
// itself. Main thread only.
class PanelInputQueue {
public:
    // Where the events go when handed on: each may be null, and then its events are dropped.
    struct Sink {
        GLFWmousebuttonfun mouseButton = nullptr;
        GLFWkeyfun key = nullptr;
        GLFWcharfun character = nullptr;
        GLFWscrollfun scroll = nullptr;
    };

    void mouseButton(GLFWwindow* window, int button, int action, int mods);
    void key(GLFWwindow* window, int key, int scancode, int action, int mods);
    void character(GLFWwindow* window, unsigned int codepoint);
    void scroll(GLFWwindow* window, double x, double y);

    // Hands `sink` the events in order up to and including the first key or button event;
    // returns how many it handed on. Events that the sink's calls queue meanwhile wait for the
    // next call.
    std::size_t deliverOneChange(const Sink& sink);
    bool empty() const { return events.empty(); }
    std::size_t size() const { return events.size(); }
    void clear() { events.clear(); }

private:
    enum class Kind { MouseButton, Key, Character, Scroll };
    struct Event {
        Kind kind;
        GLFWwindow* window;
        int code;     // the button, the key or the codepoint
        int scancode; // keys only
        int action;   // buttons and keys
        int mods;     // buttons and keys
        double x, y;  // scrolls only
    };
    std::deque<Event> events;
};

} // namespace trefoil
