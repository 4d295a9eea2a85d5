/*
 * Queues window input and hands it on in order, at most one change of each key or button per call.
 * A press and a release that arrive together thus reach the sink in two separate calls, and a
 * reader that looks at the state once per call sees both. Alongside the delivery, mouseState
 * follows the buttons and the pointer as delivered, not as queued.
 */
#include "PanelInputQueue.h"

#include <algorithm>
#include <utility>

namespace trefoil {

void PanelInputQueue::mouseButton(GLFWwindow* window, int button, int action, int mods) {
    events.push_back({Kind::MouseButton, window, button, 0, action, mods, 0, 0});
}

void PanelInputQueue::key(GLFWwindow* window, int key, int scancode, int action, int mods) {
    events.push_back({Kind::Key, window, key, scancode, action, mods, 0, 0});
}

void PanelInputQueue::character(GLFWwindow* window, unsigned int codepoint) {
    // The code point travels in the field that other events use for a key or button, and is cast
    // back on delivery.
    events.push_back({Kind::Character, window, static_cast<int>(codepoint), 0, 0, 0, 0, 0});
}

void PanelInputQueue::scroll(GLFWwindow* window, double x, double y) {
    events.push_back({Kind::Scroll, window, 0, 0, 0, 0, x, y});
}

void PanelInputQueue::cursorPos(GLFWwindow* window, double x, double y) {
    events.push_back({Kind::CursorPos, window, 0, 0, 0, 0, x, y});
}

std::size_t PanelInputQueue::deliverOneChange(const Sink& sink) {
    // Only the events queued before this call: a sink that queues more (the program's key
    // callback, say) must not make the loop run on past this frame's change.
    const std::size_t queued = events.size();
    std::size_t handed = 0;
    // Holds only the presses of this call, while known and down carry over from earlier ones.
    mouseState.pressedNow = 0;
    // The keys and buttons this frame has changed: a second change of one waits.
    std::pair<Kind, int> changed[16];
    std::size_t changedCount = 0;
    while (handed < queued) {
        // A copy, because pop_front destroys the front element while its values are still needed.
        const Event e = events.front();
        if (e.kind == Kind::MouseButton || e.kind == Kind::Key) {
            const std::pair<Kind, int> which{e.kind, e.code};
            // Press, release, press of one button takes three calls. A full list stops delivery
            // too, so a 17th different change waits. The kind is part of the comparison, so a key
            // and a button with the same code do not block each other.
            if (changedCount == std::size(changed) ||
                std::find(changed, changed + changedCount, which) != changed + changedCount) {
                // Everything behind the waiting event stays queued as well, which keeps the order,
                // pointer moves included.
                return handed;
            }
            changed[changedCount++] = which;
        }
        events.pop_front();
        ++handed;
        switch (e.kind) {
        case Kind::MouseButton:
            // The mask has 32 bits, and shifting by more would be undefined. A button outside it
            // still reaches the sink.
            if (e.code >= 0 && e.code < 32) {
                const unsigned bit = 1u << e.code;
                mouseState.known |= bit;
                if (e.action == GLFW_PRESS) {
                    mouseState.down |= bit;
                    mouseState.pressedNow |= bit;
                } else {
                    mouseState.down &= ~bit;
                }
            }
            if (sink.mouseButton)
                sink.mouseButton(e.window, e.code, e.action, e.mods);
            break;
        case Kind::Key:
            if (sink.key)
                sink.key(e.window, e.code, e.scancode, e.action, e.mods);
            break;
        case Kind::Character:
            if (sink.character)
                sink.character(e.window, static_cast<unsigned int>(e.code));
            break;
        case Kind::Scroll:
            if (sink.scroll)
                sink.scroll(e.window, e.x, e.y);
            break;
        case Kind::CursorPos:
            // Tells a real position from the initial one, before any pointer event was delivered.
            mouseState.placed = true;
            mouseState.x = e.x;
            mouseState.y = e.y;
            if (sink.cursorPos)
                sink.cursorPos(e.window, e.x, e.y);
            break;
        }
    }
    return handed;
}

} // namespace trefoil
