// POSIX implementation of the checked whole-file read.
#include "engine/platform/detail/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qe {

namespace {

FileReadResult OpenFailure(int error) {
    FileReadResult result;
    result.status = error == ENOENT || error == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Failed;
    result.error = error;
    return result;
}

FileReadResult NotAFile(mode_t mode) {
    FileReadResult result;
    result.status = FileReadStatus::NotAFile;
    result.directory = S_ISDIR(mode);
    result.link = S_ISLNK(mode);
    return result;
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, FileLinks links) {
    struct stat named {};
    if (links == FileLinks::Refuse) {
        if (::lstat(path.c_str(), &named) != 0) return OpenFailure(errno);
        if (!S_ISREG(named.st_mode)) return NotAFile(named.st_mode);
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever. It changes
    // nothing for a regular file, and anything else is refused below before a byte is read.
    // O_NOFOLLOW closes the gap between the lstat above and this open, should a link appear there.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == FileLinks::Refuse ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && links == FileLinks::Refuse) return NotAFile(S_IFLNK);
        return OpenFailure(errno);
    }
    FileReadResult result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    // With Refuse, a file swapped in after the lstat is not the one that was checked.
    bool swapped = links == FileLinks::Refuse && (info.st_dev != named.st_dev || info.st_ino != named.st_ino);
    if (!S_ISREG(info.st_mode) || swapped) {
        ::close(fd);
        return NotAFile(info.st_mode);
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read on past the size fstat gave, up to one byte over the cap, so a file that grew meanwhile is
    // still refused rather than cut short.
    char buffer[64 * 1024];
    while (result.bytes.size() <= maxBytes) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result.error = errno;
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (got == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (result.bytes.size() > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.bytes.clear();
        return result;
    }
    result.status = FileReadStatus::Ok;
    return result;
}

std::string DescribeReadFailure(const FileReadResult& result, std::size_t maxBytes) {
    switch (result.status) {
        case FileReadStatus::Ok:
            return "was read";
        case FileReadStatus::Missing:
            return "does not exist";
        case FileReadStatus::NotAFile:
            if (result.link) return "is a symbolic link, not a file";
            return result.directory ? "is a directory, not a file" : "is not a regular file";
        case FileReadStatus::TooLarge:
            return "is larger than " + std::to_string(maxBytes) + " bytes";
        case FileReadStatus::Failed:
            break;
    }
    return std::string("cannot be read (") + std::strerror(result.error) + ")";
}

}  // namespace qe
