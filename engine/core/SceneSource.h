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
    // Builds every root object of a scene file into the active scene; false when it cannot be read.
    bool (*loadSceneFile)(Engine& engine, const std::string& file) = nullptr;

    // The one reader of the program; empty until the data layer has registered.
    static SceneSource& Get() {
        static SceneSource source;
        return source;
    }
};

}  // namespace qe
