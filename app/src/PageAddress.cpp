#include "PageAddress.h"

namespace trefoil {

void startFromPageAddress() {
    // A window has no address.
}

void followInPageAddress() {}

} // namespace trefoil
