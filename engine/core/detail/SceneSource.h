// How the engine reads its scenes. The data layer above it registers its reader at start-up, as
// component types register theirs, so the engine changes scenes without knowing their file format.
#pragma once

#include <string>
#include <vector>

namespace qe {

class Engine;

struct SceneSource {
    // The scenes of the build in order, read from the data folder; empty (the reason logged) when
    // it names none.
    std::vector<std::string> (*buildScenes)(const std::string& dataDir) = nullptr;
    // Builds every root object of a scene file into the active scene; false, with the reason in
    // `error` (file name first), when it cannot be read and nothing was built.
    bool (*loadSceneFile)(Engine& engine, const std::string& file, std::string* error) = nullptr;

    // The one reader of the program; empty until the data layer has registered.
    static SceneSource& Get() {
        static SceneSource source;
        return source;
    }
};

}  // namespace qe
