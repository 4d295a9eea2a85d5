// Linked only into the Windows GL test binaries; see tests/support/CMakeLists.txt.
//
// GLFW loads xinput1_4.dll for joysticks in glfwInit and frees it in glfwTerminate. Wine's
// XInput keeps a thread of its own polling devices, which can still be running when the DLL
// goes, and then crashes the process (a page fault on execute in xinput1_4.dll, at any later
// point). The GL tests start and end GLFW once per test, so they meet it often. One reference
// of our own, never given back, keeps the DLL mapped until the process is gone.
#include <windows.h>

namespace {

const HMODULE xinput = LoadLibraryW(L"xinput1_4.dll");

} // namespace
