#pragma once

namespace trefoil {

// The lesson in the page's address. In the browser the address's fragment keeps the lesson
// shown ("#lesson=" and its compact text, see LessonAddress), so that the address copied shares
// the exact view, and an address opened with one starts there. The desktop has no address and
// does nothing. One implementation per platform (PageAddress.cpp, web/PageAddress.cpp). Main
// thread, context current.

// Once, after start-up's own steps and before the first frame. An address with a fragment puts
// the program in its lesson, loaded, logged and shown as a lesson file dropped on the window is
// ("Loaded a lesson: the page's address"); a fragment that is not a lesson's is refused as a
// broken lesson file is ("Could not load the page's address: WHAT AND WHERE") and the program
// stays at its start. An address without a fragment changes and logs nothing.
void startFromPageAddress();

// Each frame. Once the lesson's settings have changed and then held still for a moment (a drag
// writes once, when it stops) the address is replaced by one holding them, in place, adding no
// step to the browser's history; the start's settings give the address without a fragment. A
// fragment the user puts in the address bar is taken as at the start.
void followInPageAddress();

} // namespace trefoil
