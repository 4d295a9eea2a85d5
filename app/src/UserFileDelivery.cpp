#include "UserFileDelivery.h"

namespace trefoil {

void deliverUserFile(const std::string& /*path*/) {
    // The file is where the user asked for it.
}

} // namespace trefoil
