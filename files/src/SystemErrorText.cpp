#include "SystemErrorText.h"

#include <system_error>

namespace trefoil {

std::string systemErrorText(int error) {
    // The generic category's message is strerror's text, without strerror's shared buffer.
    return std::generic_category().message(error);
}

} // namespace trefoil
