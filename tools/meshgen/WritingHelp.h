#pragma once

namespace trefoil {

// The paragraph of meshgen's help on what writing FILE does, as the files library does it on
// this system: one implementation per system (posix/, windows/). Lines end in "\n", the last
// one included.
const char* writingFileHelp();

} // namespace trefoil
