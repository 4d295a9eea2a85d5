#pragma once

#include <trefoilknots/files/Export.h>

#include <string>

namespace trefoil {

// The outcome of reading or writing a file: success, or the step that failed and the operating
// system's error number (an errno value) that step failed with. Copyable, small, no allocation.
// A result dropped unread is a warning: a failed write would go unnoticed.
class [[nodiscard]] TREFOILKNOTS_FILES_EXPORT FileResult {
public:
    // What was being done when the operation failed, in the order the steps are taken.
    enum class Step {
        None,            // nothing failed
        Arguments,       // a null or empty name, or null bytes with a size above 0 (EINVAL,
                         // EISDIR for a name ending in a slash)
        DeviceName,      // Windows only: a name Windows keeps for a device (CON, PRN, AUX, NUL,
                         // COM0-9, LPT0-9, with any extension); error is 0
        NameEnd,         // Windows only: a name ending in a dot or a space, which Windows would
                         // drop, so the file would not have the name asked for; error is 0
        FollowLinks,     // reading a symbolic link of the name, or a chain of more than 40
        OpenFolder,      // opening the folder the file is in
        Open,            // opening the file itself
        Inspect,         // asking the open file what it is (fstat)
        NotRegular,      // the reader found a FIFO, device, folder or socket; error is 0
        TooLarge,        // the reader found a file larger than its caller's limit (EFBIG)
        Read,            // reading the bytes
        CreateTemporary, // creating the new file beside the old one
        CopyAttributes,  // giving the new file the old file's mode
        Reserve,         // reserving the whole size of a file written in place (EFBIG or ENOSPC)
        Produce,         // making the bytes: the caller's producer stopped (ECANCELED)
        Wait,            // a FIFO or device that would not take the bytes without waiting, for
                         // a writer that does not wait (EAGAIN)
        Write,           // writing the bytes (EFBIG over the process's file-size limit, ENOSPC)
        Truncate,        // cutting a file written in place to its new size
        Flush,           // flushing the new file to the disk (fsync)
        Publish,         // putting the new file in the old one's place (link, rename)
        Close,           // closing the file, which may report a deferred write error
    };

    // Success.
    FileResult() = default;
    // A failure at step; error is the errno value it failed with (0 only for NotRegular,
    // DeviceName and NameEnd).
    FileResult(Step step, int error) : failedStep(step), errorNumber(error) {}

    bool ok() const { return failedStep == Step::None; }
    explicit operator bool() const { return ok(); }
    Step step() const { return failedStep; }
    int error() const { return errorNumber; }

    // Why, in the system's words, as strerror gives them: "File too large", "No space left on
    // device", "Permission denied"; "Not a regular file" for NotRegular, "The FIFO or device
    // did not take the bytes at once" for Wait with EAGAIN, "Windows reserves this name for a
    // device" for DeviceName, "Windows does not keep a dot or space at the end of a name" for
    // NameEnd; on Windows "In use by another program" for EBUSY; empty on success.
    std::string errorText() const;
    // The step in a few lower-case words ("write", "reserve space"); "none" for None.
    static const char* stepName(Step step);

private:
    Step failedStep = Step::None;
    int errorNumber = 0;
};

} // namespace trefoil
