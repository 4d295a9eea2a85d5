#pragma once

#include <string>

namespace trefoil {

// The words for an errno value that FileResult::errorText gives, one implementation per system:
// strerror's own text, except where a system's writer uses the value for something a user
// would put otherwise.
std::string systemErrorText(int error);

} // namespace trefoil
