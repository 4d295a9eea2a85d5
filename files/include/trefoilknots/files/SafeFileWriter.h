#pragma once

#include <trefoilknots/files/Export.h>

#include <trefoilknots/files/ByteProducer.h>
#include <trefoilknots/files/FileResult.h>

#include <cstddef>

namespace trefoil {

// Writes a whole file so that what the caller named stays what it was: the same kind of file,
// at the same place, with the same links, permissions and owner, holding either its old bytes or
// all of the new ones. What follows is the Linux implementation (O_TMPFILE, /proc/self/fd);
// Windows has one of its own behind the same call, described at the end.
//
// What happens, by what the path names:
// - A symbolic link is followed (a chain of at most 40): the file it points to is written, and
//   the link stays a link. A dangling link gets its target created.
// - No file yet: a new regular file is created with mode 0666 & ~umask (or the folder's default
//   ACL), owned by the caller, and appears only once it holds all the bytes.
// - A regular file with one link, in a folder we may write: the bytes go to a new file in the same
//   folder, which takes the old file's mode and, where permitted, its owner and group, is flushed
//   to disk and then renamed over the old one. Readers see the old file or the whole new one.
//   The new file is a fresh inode: extended attributes and ACLs of the old one are not carried
//   over.
//     Where the file system offers O_TMPFILE, the new file has no name while it is written, so a
//     failure or a kill (even SIGKILL) leaves the old file as it was and nothing else behind;
//     only a kill in the instant between giving the new file a temporary name and renaming it
//     leaves that name behind. Elsewhere the new file is written under a temporary name from
//     the start: a failure still removes it, but a kill while writing leaves it in the folder
//     (a dot name of at most 10 characters, never longer than the target's name). The old file
//     is intact in every case.
// - A regular file with more than one link, a non-regular file (character or block device,
//   FIFO), or a file in a folder we may not write (or may not replace files in, as with a sticky
//   folder): written in place, because replacing it would break what the caller asked for.
//   The existing file is opened without creating anything.
//     A regular file first gets its whole new size reserved (fallocate): a full disk, a
//   quota, or a size above the process's file-size limit (RLIMIT_FSIZE, `ulimit -f`) fails
//   there, with Reserve and ENOSPC, EDQUOT or EFBIG, and the file keeps every old byte and its
//   old size. Only then are the new bytes written over the old ones from the start and the file
//   cut to the new size. A failure after the reservation (an I/O error, a kill, a crash of the
//   machine) leaves it partly new and partly old. On a file system that copies on write (btrfs,
//   ZFS) overwriting needs new blocks of its own, which the reservation does not cover, and one
//   that cannot reserve at all (EOPNOTSUPP: some network and FUSE file systems) is written
//   without it; on both a full disk can still fail part-way. The file-size limit is checked
//   before any byte is written on every file system.
//     A device or FIFO is written as it is, with nothing to reserve: a failure part-way leaves
//   what was written. Opening a FIFO never waits: with no reader the write fails at once (Open,
//   ENXIO). Writing into a FIFO whose reader goes away raises SIGPIPE unless the process ignores
//   it. Whether the writes wait for a reader that is slow, or does not read at all, is the
//   caller's choice (Waiting):
//     Never (the default, for a program whose thread must not stop): a FIFO must hold the
//   whole file in its buffer at once, beside what is queued there already. Its buffer is grown
//   to fit where the system allows (up to /proc/sys/fs/pipe-max-size, 1 MiB unless changed,
//   for root too); a file that does not fit is refused before any byte is written (Wait,
//   EAGAIN), so the reader gets all of a file or none of it, and the bytes that fit wait in the
//   buffer for the reader, however long it takes. A device that does not take a byte at once
//   fails there too (Wait, EAGAIN), after what it took.
//     ForReader (for a command-line tool, as `cat` writes): the writes wait for the reader.
// - A file we may not write (permissions, read-only file system, a busy executable), a folder,
//   a socket, a missing folder: refused, nothing is changed or created.
//
// File-size limit: a write that takes a file past the process's RLIMIT_FSIZE raises SIGXFSZ,
// whose default action kills the process before the writer can clean up (on a file system
// without O_TMPFILE the temporary name then stays behind). A program that writes files calls
// ignoreFileSizeSignal() once at start: such a write then fails with Write and EFBIG ("File too
// large"), and the temporary is removed. A file written in place meets the limit at the
// reservation, before any old byte changes, so even a process killed there leaves it whole.
//
// write returns success when every byte was written and the file closed without error;
// otherwise the step that failed and its errno value (see FileResult), read right where it
// failed. A null path is refused (Arguments, EINVAL), as is a name ending in a slash
// (Arguments, EISDIR); bytes may be null when size is 0. Not proof against another process
// changing the same names meanwhile: the last writer wins, and a file swapped in between the
// checks and the write is treated as the checks saw it.
//
// On Windows the path is UTF-8 (converted to UTF-16 for the wide calls, so any name works
// whatever the code page; text that is not UTF-8 is refused with Arguments, EINVAL), and the
// errno values are the nearest to Windows' own codes (a file another program holds open so that
// we may not write or replace it is EBUSY, "In use by another program"). Links are followed by
// the opens themselves. A path too long for the old 260-character limit is made absolute and
// given to every call in the \\?\ form, so that replacing works wherever creating does.
// - No file yet, or a disk file with one name: the bytes go to a new file in the same folder,
//   named with a dot and ending in .tmp, which is flushed (FlushFileBuffers), given the old
//   file's hidden, system, archive and not-indexed attributes and its creation time, and then
//   renamed over the target (MoveFileExW, replacing, written through). The new file takes the
//   folder's inherited permissions. A failure removes it; a kill while writing leaves it behind.
// - A name Windows keeps for a device, in any folder, case and with any extension (CON, PRN,
//   AUX, NUL, COM0-9, LPT0-9: "aux.stl", "C:\\work\\nul.ply"), and a name ending in a dot or a
//   space: refused before anything is opened (DeviceName, NameEnd, error 0), because the bytes
//   would go to the device, or to a file of another name. A device is written through its
//   device path (as C strings: "\\\\.\\NUL", "\\\\.\\COM1"), which is not checked.
// - A file with more than one name, a device or a pipe: written in place; a disk file
//   first grows to the new size, the new part written with zeros so that it is allocated for
//   real (Reserve on a full disk, cut back to the old size, the old bytes kept). A pipe is refused
//   without waiting (Wait, EAGAIN), as its writes cannot be kept from waiting, unless the
//   caller waits (ForReader).
// - A read-only file, one we may not write, one held open without sharing (Open, EBUSY), a
//   folder (Open, EISDIR), a missing folder (OpenFolder, ENOENT): refused, nothing is changed or
//   created. A file open elsewhere, however it shares, cannot be replaced: Publish fails with
//   EBUSY and the new file is removed again.
// There is no file-size signal: ignoreFileSizeSignal does nothing.
//
// Streaming: write(path, content) takes the bytes from a ByteProducer as they are made, so that
// a large file never has to be whole in memory. Everything above holds for it as for the bytes
// in memory: the new file gets its name only once the producer has put every byte, and a
// producer that stops (its sink refused a piece: Write and that errno; it failed on its own
// account: Produce, ECANCELED) leaves the old file whole and nothing beside it. A file written in
// place is reserved at the producer's size(); a producer that cannot tell it in advance is run
// twice, once to count its bytes, and must give the same bytes both times.
class TREFOILKNOTS_FILES_EXPORT SafeFileWriter {
public:
    // Whether a FIFO's or device's writes may wait for its reader (see above).
    enum class Waiting { Never, ForReader };

    static FileResult write(const char* path, const unsigned char* bytes, std::size_t size,
                            Waiting waiting = Waiting::Never);
    static FileResult write(const char* path, const ByteProducer& content,
                            Waiting waiting = Waiting::Never);

    // Makes the process ignore SIGXFSZ (see above). Process-wide; call it from main, not from a
    // library. Programs started later inherit it, unless they set the signal back themselves.
    static void ignoreFileSizeSignal();
};

} // namespace trefoil
