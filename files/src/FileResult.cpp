/*
 * Puts a failure into words for a user: errorText says why it failed, stepName during what.
 * errorText first picks out the steps whose error number would say nothing useful, then leaves the
 * rest to systemErrorText. stepName needs only a step, so it works without a result object.
 */
#include <trefoilknots/files/FileResult.h>

#include "SystemErrorText.h"

#include <cerrno>

namespace trefoil {

std::string FileResult::errorText() const {
    if (ok()) {
        return {};
    }
    if (failedStep == Step::NotRegular && errorNumber == 0) {
        return "Not a regular file";
    }
    // Wait with another error, such as a failed query of the pipe's size, falls through to the
    // system's words.
    if (failedStep == Step::Wait && errorNumber == EAGAIN) {
        // strerror's "Resource temporarily unavailable" tells a user nothing here.
        return "The FIFO or device did not take the bytes at once";
    }
    // Decided by the step alone, as for NameEnd below: both carry error 0, which names no system
    // error.
    if (failedStep == Step::DeviceName) {
        return "Windows reserves this name for a device";
    }
    if (failedStep == Step::NameEnd) {
        return "Windows does not keep a dot or space at the end of a name";
    }
    return systemErrorText(errorNumber);
}

const char* FileResult::stepName(Step step) {
    switch (step) {
    case Step::None:
        return "none";
    case Step::Arguments:
        return "check the arguments";
    case Step::DeviceName:
        return "check the name";
    case Step::NameEnd:
        return "check the name's end";
    case Step::FollowLinks:
        return "follow links";
    case Step::OpenFolder:
        return "open the folder";
    case Step::Open:
        return "open";
    case Step::Inspect:
        return "inspect";
    case Step::NotRegular:
        return "check the file type";
    case Step::TooLarge:
        return "check the size";
    case Step::Read:
        return "read";
    case Step::CreateTemporary:
        return "create the new file";
    case Step::CopyAttributes:
        return "copy the mode";
    case Step::Reserve:
        return "reserve space";
    case Step::Produce:
        return "produce the bytes";
    case Step::Wait:
        return "write without waiting";
    case Step::Write:
        return "write";
    case Step::Truncate:
        return "truncate";
    case Step::Flush:
        return "flush";
    case Step::Publish:
        return "replace the old file";
    case Step::Close:
        return "close";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new step lacks its case.
    return "unknown";
}

} // namespace trefoil
