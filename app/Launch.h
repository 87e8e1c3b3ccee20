// From the command line to the end of the run: the answers that need no game (--help, --version, a
// usage error), the checks before anything starts, SDL and its libraries, the engine on the backends
// the options ask for, then the App's loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quibo {

// `args` without the program's name; `argv0` and `compiledInAssets` help find the data folder;
// `clock` gives seconds since the program started. Returns the exit status (ExitCode.h).
int LaunchGame(const std::vector<std::string>& args, const char* argv0, const std::string& compiledInAssets,
               std::function<double()> clock);

}  // namespace quibo
