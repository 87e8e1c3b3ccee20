// Data folder discovery and the check that a folder really holds the game's data.
#include "app/DataFolder.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace quibo {

namespace fs = std::filesystem;

// Looks on disk for a folder that can serve as the game's data. A folder named by the caller is
// judged alone; otherwise a list of candidates is built from the program's location and tested in
// order until one passes. No result is cached, so every call examines the disk again.
bool IsUsableDataFolder(const std::string& dir, std::string* why) {
    // Passing an error code makes a failed query answer false instead of throwing, so a folder
    // that cannot be examined is refused.
    std::error_code ec;
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!fs::is_directory(dir, ec)) return fail(fs::exists(dir, ec) ? "not a folder" : "no such folder");
    fs::path build = fs::path(dir) / "Scenes" / "build.json";
    if (!fs::is_regular_file(build, ec)) return fail("it has no Scenes/build.json");
    // A regular file may still refuse to open, for instance because of its permissions, so it is
    // opened once here.
    if (!std::ifstream(build, std::ios::binary)) return fail("its Scenes/build.json cannot be read");
    if (!fs::is_directory(fs::path(dir) / "Resources", ec)) return fail("it has no Resources folder");
    return true;
}

std::vector<std::string> DataFolderCandidates(const std::string& exeDir, const std::string& compiledIn) {
    std::vector<std::string> out;
    if (!exeDir.empty()) {
        std::error_code ec;
        fs::path exe = fs::weakly_canonical(fs::path(exeDir), ec);
        if (ec) exe = fs::path(exeDir);
        // A trailing separator leaves an empty file name: start from the folder itself.
        if (exe.filename().empty()) exe = exe.parent_path();
        // The parent is taken from the path itself: /opt/q/bin gives /opt/q/share/quibo-abc.
        out.push_back((exe.parent_path() / "share" / "quibo-abc").string());
        for (fs::path dir = exe; !dir.empty(); dir = dir.parent_path()) {
            out.push_back((dir / "assets").string());
            // The root is its own parent, so without this stop the walk would never end; a
            // relative path ends by becoming empty.
            if (dir == dir.parent_path()) break;
        }
    }
    if (!compiledIn.empty()) out.push_back(compiledIn);
    return out;
}

DataFolderResult FindDataFolder(const std::string& given, const std::string& exeDir,
                                const std::string& compiledIn) {
    std::string why;
    if (!given.empty()) {
        if (IsUsableDataFolder(given, &why)) return {given, {}};
        return {{}, "the data folder " + given + " cannot be used: " + why};
    }
    // The reasons for refusing single candidates are dropped; only the summary below is reported.
    for (const std::string& dir : DataFolderCandidates(exeDir, compiledIn))
        if (IsUsableDataFolder(dir)) return {dir, {}};
    // A package is built without a source tree to fall back on: the line names none.
    return {{},
            "cannot find the game's data (no Scenes/build.json beside the program" +
                (compiledIn.empty() ? std::string(" or in ../share/quibo-abc")
                                    : ", in ../share/quibo-abc or in " + compiledIn) +
                "); give its folder with --data DIR"};
}

}  // namespace quibo
