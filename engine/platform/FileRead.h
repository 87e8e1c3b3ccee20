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
};

// Reads the whole file unless it is not a regular file or is larger than maxBytes; then nothing is read.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes);

// What went wrong, as the end of a line that starts with the path: "is a directory, not a file".
std::string DescribeReadFailure(const FileReadResult& result, std::size_t maxBytes);

}  // namespace qe
