// POSIX implementation of the capped read, the atomic replace and the move aside used by Prefs.
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qe::atomic_file {
namespace {

// Replaces a file so that its path holds either the old contents or the complete new ones. Replace
// fills a temporary file beside the target, syncs and closes it, and only then renames it over the
// path; syncing the folder afterwards makes the rename itself durable. Helpers report failure
// through errno, so it is saved before any cleanup call that could overwrite it. MoveAside keeps a
// bad file under a numbered name.
constexpr std::size_t kChunkBytes = 4096;

std::string FolderOf(const std::string& path) {
    // A bare file name has no parent path; "." stands in so that the folder can still be opened
    // and synced.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, std::string_view bytes, const WriteHook& hook) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // With full writes, 10000 bytes ask the hook at 0, 4096 and 8192; empty content never asks
        // it. A refusal sets errno itself because the caller reads the reason from there.
        if (hook && !hook(done)) {
            errno = ENOSPC;
            return false;
        }
        std::size_t chunk = std::min(kChunkBytes, bytes.size() - done);
        ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may accept fewer bytes than asked, so the next round resumes from the real
        // count.
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return ok;
}

}  // namespace

ReadResult ReadCapped(const std::string& path, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes);
}

WriteResult Replace(const std::string& path, std::string_view bytes, const WriteHook& hook) {
    const std::string folder = FolderOf(path);
    // In the same folder as the target, because rename cannot cross file systems.
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {WriteStep::CreateFolder, ec.value()};

    // A leftover from an interrupted save is ours to replace; O_EXCL then guarantees a fresh file.
    ::unlink(tmp.c_str());
    // The renamed file brings this owner-only mode with it, whatever mode the old file had.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return {WriteStep::Open, errno};

    WriteStep failed = WriteStep::None;
    if (!WriteAll(fd, bytes, hook)) {
        failed = WriteStep::Write;
    } else if (::fsync(fd) != 0) {
        failed = WriteStep::Sync;
    }
    int savedErrno = errno;
    // close can report a deferred write error on some file systems.
    if (::close(fd) != 0 && failed == WriteStep::None) {
        failed = WriteStep::Write;
        savedErrno = errno;
    }
    // Reached with None only after write, sync and close all succeeded, so a partial file never
    // takes the real name.
    if (failed == WriteStep::None && ::rename(tmp.c_str(), path.c_str()) != 0) {
        failed = WriteStep::Rename;
        savedErrno = errno;
    }
    if (failed != WriteStep::None) {
        ::unlink(tmp.c_str());
        return {failed, savedErrno};
    }
    // By now the new contents are already in place; a failure here means only that the rename may
    // not survive a crash.
    if (!SyncFolder(folder)) return {WriteStep::SyncFolder, errno};
    return {};
}

std::string MoveAside(const std::string& path, int* error) {
    for (unsigned n = 1;; ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        struct stat info {};
        // lstat also sees a dangling symbolic link, so that name counts as taken. With copies 1
        // and 2 present, the third round picks 3.
        if (::lstat(candidate.c_str(), &info) == 0) continue;
        // Only ENOENT means the name is free. Any other lstat error ends the search, which could
        // otherwise go on without finding a name.
        if (errno != ENOENT || ::rename(path.c_str(), candidate.c_str()) != 0) {
            *error = errno;
            return {};
        }
        return candidate;
    }
}

std::string_view StepName(WriteStep step) {
    switch (step) {
        case WriteStep::None:
            return "none";
        case WriteStep::CreateFolder:
            return "creating the folder";
        case WriteStep::Open:
            return "creating the temporary file";
        case WriteStep::Write:
            return "writing";
        case WriteStep::Sync:
            return "syncing the file";
        case WriteStep::Rename:
            return "replacing the old file";
        case WriteStep::SyncFolder:
            return "syncing the folder";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

}  // namespace qe::atomic_file
