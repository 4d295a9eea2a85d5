#pragma once

namespace trefoil {

// What the system itself needs for StandardStreams::prepare, one implementation per system
// (src/posix, src/windows):
// - each of descriptors 0, 1 and 2 that is closed (on Windows: has no handle) is opened on the
//   null device, 0 for reading, 1 and 2 for writing, so that no file opened later takes its
//   number and the log lines meant for it go there; descriptors that are open are left alone;
// - a write to a pipe without a reader fails instead of ending the process.
class StandardDescriptors {
public:
    static void prepare();
};

} // namespace trefoil
