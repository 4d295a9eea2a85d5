/*
 * Gives the browser's device pixel ratio as the scale, whichever window is passed.
 */
#include "../WindowScale.h"

#include <emscripten/html5.h>

namespace trefoil {

float windowContentScale(GLFWwindow* /*window*/) {
    return static_cast<float>(emscripten_get_device_pixel_ratio());
}

} // namespace trefoil
