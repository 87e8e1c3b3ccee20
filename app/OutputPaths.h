// Checks, before the run starts, that every file and folder the run was asked to write can be written,
// so a long run never ends with nothing saved and a success status.
#pragma once

#include <string>

namespace quibo {

struct AppOptions;

// Empty when the path can be written; otherwise why not. An existing file is left as it is; a file that
// did not exist is removed again after the probe.
std::string CheckWritableFile(const std::string& path);
// Makes the folder (and its parents) when missing. Empty when files can be made in it; otherwise why not.
std::string PrepareWritableFolder(const std::string& dir);
// The first output of the options that cannot be written, as one line; empty when all can.
std::string CheckOutputPaths(const AppOptions& options);

}  // namespace quibo
