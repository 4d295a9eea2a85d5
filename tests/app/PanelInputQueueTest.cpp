#include "app/src/PanelInputQueue.h"

#include <gtest/gtest.h>

#include <string>

using namespace trefoil;

namespace {

// What a sink was handed, in order, as one line per event.
std::string handed;
void button(GLFWwindow*, int b, int action, int) {
    handed += "button " + std::to_string(b) + (action == GLFW_PRESS ? " down\n" : " up\n");
}
void key(GLFWwindow*, int k, int, int action, int) {
    handed += "key " + std::to_string(k) + (action == GLFW_PRESS ? " down\n" : " up\n");
}
void character(GLFWwindow*, unsigned int c) {
    handed += "char " + std::string(1, static_cast<char>(c)) + "\n";
}
void scroll(GLFWwindow*, double, double y) {
    handed += "scroll " + std::to_string(static_cast<int>(y)) + "\n";
}
const PanelInputQueue::Sink sink{button, key, character, scroll};

// Frame by frame: what each call hands on, until the queue is empty.
std::string frames(PanelInputQueue& queue) {
    std::string all;
    while (!queue.empty()) {
        handed.clear();
        queue.deliverOneChange(sink);
        all += handed + "--\n";
    }
    return all;
}

TEST(PanelInputQueueTest, EachKeyAndButtonChangesAtMostOnceAFrameInOrder) {
    PanelInputQueue queue;
    // A click and a typed "ab" with Enter, all inside one frame.
    queue.mouseButton(nullptr, 0, GLFW_PRESS, 0);
    queue.mouseButton(nullptr, 0, GLFW_RELEASE, 0);
    queue.key(nullptr, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    queue.character(nullptr, 'a');
    queue.key(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    queue.character(nullptr, 'b');
    queue.scroll(nullptr, 0, 2);
    queue.key(nullptr, GLFW_KEY_ENTER, 0, GLFW_PRESS, 0);
    queue.key(nullptr, GLFW_KEY_ENTER, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(queue.size(), 9u);
    EXPECT_EQ(frames(queue), "button 0 down\n--\n"
                             "button 0 up\nkey 65 down\nchar a\n--\n"
                             "key 65 up\nchar b\nscroll 2\nkey 257 down\n--\n"
                             "key 257 up\n--\n");
}

TEST(PanelInputQueueTest, CharactersAndScrollsAloneAllPassInOneFrame) {
    PanelInputQueue queue;
    queue.character(nullptr, 'x');
    queue.scroll(nullptr, 0, -1);
    queue.character(nullptr, 'y');
    EXPECT_EQ(frames(queue), "char x\nscroll -1\nchar y\n--\n");
    handed.clear();
    EXPECT_EQ(queue.deliverOneChange(sink), 0u); // nothing queued: nothing handed on
    EXPECT_EQ(handed, "");
}

// A sink that queues again (a callback that leads to another event) does not make the frame
// hand on more than its one change; missing sink entries drop their events.
PanelInputQueue* requeueTarget = nullptr;
void requeueingKey(GLFWwindow* w, int k, int s, int action, int m) {
    key(w, k, s, action, m);
    requeueTarget->key(w, k + 1, s, action, m);
}

TEST(PanelInputQueueTest, EventsQueuedWhileHandingOnWaitForTheNextFrame) {
    PanelInputQueue queue;
    requeueTarget = &queue;
    queue.character(nullptr, 'c');
    queue.key(nullptr, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    handed.clear();
    EXPECT_EQ(queue.deliverOneChange({nullptr, requeueingKey, nullptr, nullptr, nullptr}), 2u);
    EXPECT_EQ(handed, "key 65 down\n");
    EXPECT_EQ(frames(queue), "key 66 down\n--\n");
}

// A click queued behind keys is handed on late: the pointer's place and the button kept with it
// are those of the click, not of wherever the pointer went since.
TEST(PanelInputQueueTest, TheMouseIsWhereTheLastEventHandedOnLeftIt) {
    PanelInputQueue queue;
    EXPECT_FALSE(queue.mouse().placed);
    queue.key(nullptr, GLFW_KEY_N, 0, GLFW_PRESS, 0);
    queue.key(nullptr, GLFW_KEY_N, 0, GLFW_RELEASE, 0);
    queue.cursorPos(nullptr, 10, 20);
    queue.mouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    queue.mouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    queue.cursorPos(nullptr, 700, 480); // parked away
    const struct {
        bool placed;
        double x, y;
        unsigned down, pressedNow;
    } frames[] = {
        {false, 0, 0, 0, 0},    // N down
        {true, 10, 20, 1, 1},   // N up, the move, then the press, where it was made
        {true, 700, 480, 0, 0}, // the release, then the move away
    };
    for (const auto& f : frames) {
        queue.deliverOneChange(sink);
        const PanelInputQueue::Mouse& m = queue.mouse();
        EXPECT_EQ(m.placed, f.placed);
        EXPECT_EQ(m.x, f.x);
        EXPECT_EQ(m.y, f.y);
        EXPECT_EQ(m.down, f.down);
        EXPECT_EQ(m.pressedNow, f.pressedNow);
    }
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.mouse().known, 1u);
    queue.clear();
    EXPECT_FALSE(queue.mouse().placed);
    EXPECT_EQ(queue.mouse().known, 0u);
}

} // namespace
