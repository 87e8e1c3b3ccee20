// Output probes: an actual open for writing is the only check that agrees with the filesystem, read-only
// mounts, permissions and quotas included.
#include "app/OutputPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"

namespace quibo {

namespace fs = std::filesystem;

// Finds out before the run whether its outputs can be written, by really opening or creating a
// file. CheckOutputPaths goes through the options that name an output and hands each to the file
// or the folder probe, whose empty string means success. Probe files are removed again, but
// folders made on the way stay.
std::string CheckWritableFile(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return "no file name given";
    if (fs::is_directory(path, ec)) return "it is a folder";
    // The link itself is examined, not its target, so a dangling link counts as existing and is
    // refused below instead of having its target created.
    bool existed = fs::exists(fs::symlink_status(path, ec));
    if (existed && !fs::is_regular_file(path, ec)) return "it is not a regular file";
    // No O_TRUNC: an existing file keeps its content until the run really writes it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    // Only a file that this probe created may be deleted.
    if (!existed) fs::remove(path, ec);
    return {};
}

std::string PrepareWritableFolder(const std::string& dir) {
    std::error_code ec;
    if (dir.empty()) return "no folder name given";
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return "it is not a folder";
    // mkstemp replaces the X's in place with a unique name, so no existing file is touched and
    // `probe` then holds the name to remove.
    std::string probe = (fs::path(dir) / ".quibo-abc-write-probe-XXXXXX").string();
    int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    fs::remove(probe, ec);
    return {};
}

std::string CheckOutputPaths(const AppOptions& o) {
    if (!o.screenshot.empty())
        if (std::string why = CheckWritableFile(o.screenshot); !why.empty())
            return "cannot write the screenshot " + o.screenshot + ": " + why;
    if (!o.screenshotsDir.empty())
        if (std::string why = PrepareWritableFolder(o.screenshotsDir); !why.empty())
            return "cannot write screenshots into " + o.screenshotsDir + ": " + why;
    if (!o.recordAudio.empty())
        if (std::string why = CheckWritableFile(o.recordAudio); !why.empty())
            return "cannot record audio to " + o.recordAudio + ": " + why;
    return {};
}

}  // namespace quibo
