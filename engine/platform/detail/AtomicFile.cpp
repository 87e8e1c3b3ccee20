// POSIX implementation of the capped read, the atomic replace and the move aside used by Prefs.
#include "engine/platform/detail/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace qe::atomic_file {
namespace {

constexpr std::size_t kChunkBytes = 4096;

std::string FolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, std::string_view bytes, const WriteHook& hook) {
    std::size_t done = 0;
    while (done < bytes.size()) {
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

std::string CopyName(const std::string& path, unsigned long number) {
    return path + ".corrupt-" + std::to_string(number);
}

// The number of a copy's file name, or 0 for any other name. Numbers of more than nine digits were
// never given by this game, so such a name is left alone as someone else's.
unsigned long CopyNumber(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
    std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 9 || digits.front() == '0') return 0;
    unsigned long number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    return number;
}

// rename replaces what is at its target, so a name is checked free first: EEXIST when something is
// there, another errno when that cannot be known, 0 when it is free.
int NameTaken(const std::string& name) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) == 0) return EEXIST;
    return errno == ENOENT ? 0 : errno;
}

enum class Cut { NotNeeded, Cut, Removed };

// A regular copy over the cap keeps its first bytes, enough to tell what it was; one that cannot be
// cut is not worth its space and goes. Anything else (a link, a folder, a FIFO) is never opened.
Cut CutIfTooLarge(const std::string& name, const AsideLimits& limits) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return Cut::NotNeeded;
    if (static_cast<unsigned long long>(info.st_size) <= limits.maxBytes) return Cut::NotNeeded;
    int fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat opened {};
        bool cut = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                   ::ftruncate(fd, static_cast<off_t>(limits.headBytes)) == 0;
        ::close(fd);
        if (cut) return Cut::Cut;
    }
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    return Cut::Removed;
}

struct Tidied {
    unsigned removed = 0;
    unsigned long highest = 0;  // the newest copy's number after renumbering, 0 when none is left
    int error = 0;              // the folder could not be listed
};

Tidied Tidy(const std::string& path, const AsideLimits& limits, unsigned keep) {
    Tidied result;
    const std::filesystem::path store(path);
    const std::string prefix = store.filename().string() + ".corrupt-";
    std::vector<unsigned long> numbers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (unsigned long n = CopyNumber(it->path().filename().string(), prefix)) numbers.push_back(n);
    }
    if (ec) {
        result.error = ec.value();
        return result;
    }
    std::sort(numbers.begin(), numbers.end());

    std::size_t excess = numbers.size() > keep ? numbers.size() - keep : 0;
    std::vector<unsigned long> kept;
    for (unsigned long n : numbers) {
        // remove never follows a link and never empties a folder: only the copy's own entry goes.
        std::error_code notRemoved;
        if (excess > 0 && std::filesystem::remove(CopyName(path, n), notRemoved)) {
            --excess;
            ++result.removed;
            continue;
        }
        kept.push_back(n);
    }

    // Closing the gaps keeps the numbers as small as the number of copies, oldest first as before.
    unsigned long next = 1;
    for (unsigned long& n : kept) {
        if (n != next) {
            const std::string from = CopyName(path, n), to = CopyName(path, next);
            if (NameTaken(to) != 0 || ::rename(from.c_str(), to.c_str()) != 0) {
                break;  // the later copies keep their numbers, still in order
            }
            n = next;
        }
        ++next;
    }
    for (unsigned long n : kept) {
        if (CutIfTooLarge(CopyName(path, n), limits) == Cut::Removed) ++result.removed;
    }
    result.highest = kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end());
    return result;
}

}  // namespace

ReadResult ReadCapped(const std::string& path, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, FileLinks::Refuse);
}

WriteResult Replace(const std::string& path, std::string_view bytes, const WriteHook& hook) {
    const std::string folder = FolderOf(path);
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {WriteStep::CreateFolder, ec.value()};

    // A leftover from an interrupted save is ours to replace; O_EXCL then guarantees a fresh file, and
    // also refuses a link that appears under the name meanwhile instead of writing through it.
    ::unlink(tmp.c_str());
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
    if (failed == WriteStep::None && ::rename(tmp.c_str(), path.c_str()) != 0) {
        failed = WriteStep::Rename;
        savedErrno = errno;
    }
    if (failed != WriteStep::None) {
        ::unlink(tmp.c_str());
        return {failed, savedErrno};
    }
    if (!SyncFolder(folder)) return {WriteStep::SyncFolder, errno};
    return {};
}

unsigned TidyAside(const std::string& path, const AsideLimits& limits) {
    return Tidy(path, limits, limits.copies).removed;
}

AsideResult MoveAside(const std::string& path, const AsideLimits& limits) {
    AsideResult result;
    Tidied tidied = Tidy(path, limits, limits.copies - 1);
    if (tidied.error != 0) {
        result.error = tidied.error;
        return result;
    }
    const std::string name = CopyName(path, tidied.highest + 1);
    if (int taken = NameTaken(name)) {
        result.error = taken;
        return result;
    }
    if (::rename(path.c_str(), name.c_str()) != 0) {
        result.error = errno;
        return result;
    }
    switch (CutIfTooLarge(name, limits)) {
        case Cut::NotNeeded:
            break;
        case Cut::Cut:
            result.cut = true;
            break;
        case Cut::Removed:
            result.removed = true;
            return result;
    }
    result.name = name;
    return result;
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
    return "?";
}

}  // namespace qe::atomic_file
