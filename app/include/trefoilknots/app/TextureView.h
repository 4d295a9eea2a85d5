#pragma once

namespace trefoil {

// The grid texture itself, drawn flat along the bottom of the window over the scene: level 0,
// then each smaller mipmap level beside it at its own size relative to level 0, so that the
// learner sees what trilinear filtering blends between. Drawn with a small program of its own,
// made at the first draw (a failed build writes the driver's log and then draws nothing).
//
// GL names are plain ids, 0 meaning none; the destructor makes no GL call, destroy() releases
// them. draw needs the context current, allocates nothing and leaves the current program,
// vertex array, texture binding and depth test as it found them.
class TextureView {
public:
    static constexpr int MARGIN = 10; // window pixels left of and above the strip of levels
    static constexpr int BOTTOM = 26; // below it: the overlay's help line stays readable

    TextureView() = default;
    TextureView(const TextureView&) = delete;
    TextureView& operator=(const TextureView&) = delete;

    // Draws `texture` (0: nothing) into the current viewport of `width` x `height` pixels.
    void draw(unsigned int texture, int width, int height);
    void destroy();

private:
    bool tried = false;
    unsigned int program = 0;
    unsigned int vertexArray = 0;
    int rectLocation = -1;
    int levelLocation = -1;
};

} // namespace trefoil
