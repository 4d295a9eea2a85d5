#pragma once

#include <string>

namespace trefoil {

// Where the files a user asks for (F12's pictures, the panel's mesh export) end up. They are
// written as ever, through the same encoders and the safe file writer, to the path named; the
// desktop is then done. In the browser that path is in the page's memory: the file is handed
// to the browser as a download under its own name, and its bytes are let go (the empty file
// keeps the name taken, so the next picture gets the next number). One implementation per
// platform (UserFileDelivery.cpp, web/UserFileDelivery.cpp).
void deliverUserFile(const std::string& path);

} // namespace trefoil
