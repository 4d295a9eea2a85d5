#include "../SystemErrorText.h"

#include <cerrno>
#include <system_error>

namespace trefoil {

std::string systemErrorText(int error) {
    // The writers give EBUSY for a file that another program holds open in a way that keeps
    // us out (a sharing or lock violation): what the user can act on is that program.
    if (error == EBUSY) {
        return "In use by another program";
    }
    return std::generic_category().message(error);
}

} // namespace trefoil
