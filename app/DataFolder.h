// Finding the game's data folder (Scenes/, Resources/, Icons/): the one given, the installed one, the
// build tree's or the source tree's, and telling in one line why none can be used.
#pragma once

#include <string>
#include <vector>

namespace quibo {

struct DataFolderResult {
    std::string path;   // the folder to use; empty when there is none
    std::string error;  // one line for the person starting the game when there is none
};

// True when `dir` holds what the game needs to start: Scenes/build.json (a readable regular file) and
// a Resources/ folder. On false, `why` says what is missing.
bool IsUsableDataFolder(const std::string& dir, std::string* why = nullptr);

// The folders tried, in order, when none is given: <exe dir>/../share/quibo-abc (installed), an assets/
// folder beside the program or in a folder above it (a build tree), then `compiledIn` (the source tree).
std::vector<std::string> DataFolderCandidates(const std::string& exeDir, const std::string& compiledIn);

// `given` (from --data) must be usable itself; otherwise the first usable candidate is taken.
DataFolderResult FindDataFolder(const std::string& given, const std::string& exeDir,
                                const std::string& compiledIn);

}  // namespace quibo
