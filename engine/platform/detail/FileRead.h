// The one way the engine reads a whole file it did not write itself: only a regular file, only up to
// a size cap, and never blocking on a FIFO or a device that sits where a file should be.
#pragma once

#include <cstddef>
#include <string>

namespace qe {

enum class FileReadStatus { Ok, Missing, NotAFile, TooLarge, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;
    int error = 0;           // errno when status is Failed
    bool directory = false;  // when status is NotAFile: a folder rather than a FIFO, socket or device
    bool link = false;       // when status is NotAFile: a symbolic link that was not followed
};

// Follow: a symbolic link reads as what it points to (the game's own data may be installed as links).
// Refuse: the path itself must be a regular file; a link, or anything else, is reported as NotAFile
// without being opened, so a device with side effects on open is never touched either.
enum class FileLinks { Follow, Refuse };

// Reads the whole file unless it is not a regular file or is larger than maxBytes; then nothing is read.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes,
                               FileLinks links = FileLinks::Follow);

// What went wrong, as the end of a line that starts with the path: "is a directory, not a file".
std::string DescribeReadFailure(const FileReadResult& result, std::size_t maxBytes);

}  // namespace qe
