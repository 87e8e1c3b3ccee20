// Shared fuzz-target support.
#include "FuzzSupport.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/StandardSystems.h"
#include "engine/audio/detail/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/detail/Graphics.h"

namespace qe::fuzz {

void QuietLog() {
    // Lets each caller ask for quiet without resetting a log sink that was set after the first
    // call.
    static bool done = false;
    if (done) return;
    done = true;
    Log::SetSink([](LogLevel, std::string_view) {});
    Log::SetDebugEnabled(false);
    // The last argument of 0 leaves a driver already chosen in the environment as it is. SDL reads
    // these when it starts up, so MakeEngine calls this function first.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

const std::string& ScratchFolder() {
    // The process id in the name keeps fuzzers running side by side out of each other's files.
    static const std::string folder = [] {
        std::filesystem::path p =
            std::filesystem::temp_directory_path() / ("quibo-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        // The folder's name outlives every static, so removing it at exit reads no destroyed string.
        static const std::string* kept = new std::string(p.string());
        // atexit takes a plain function, so the lambda can capture nothing and reaches the path
        // through the static pointer. The error code keeps a failed removal from throwing during
        // exit.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*kept, ignored);
        });
        return p.string();
    }();
    return folder;
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
    std::string path = ScratchFolder() + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before the caller gets the path. A file of the same name is replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::unique_ptr<Engine> MakeEngine() {
    QuietLog();
    EngineOptions o;
    o.seed = 1;
    o.dataDir = QUIBO_SOURCE_ASSETS;
    o.prefsDir = ScratchFolder() + "/prefs";
    auto engine = std::make_unique<Engine>(o);
    InstallStandardSystems(*engine, nullptr, nullptr);
    return engine;
}

Engine& SharedEngine() {
    // MakeEngine calls ScratchFolder, which registers its clean-up before this static is complete.
    // Exit runs in reverse, so the engine is destroyed first and its prefs folder removed after.
    static std::unique_ptr<Engine> engine = MakeEngine();
    return *engine;
}

void Clear(Engine& engine) {
    // A scene load the input asked for happens at the next frame; let it, then clear that too.
    for (int round = 0; round < 3; ++round) {
        for (GameObject* root : engine.RootObjects()) engine.DestroyImmediate(root);
        // With no load waiting, one round is enough. The limit of three keeps scenes that go on
        // asking for further loads from holding the fuzzer here for ever.
        if (!engine.sceneLoadPending()) break;
        engine.Tick(1.0 / 60.0);
    }
}

void RunFrames(Engine& engine, int frames) {
    // Steps of a fixed length keep the run independent of the clock: the default three frames make
    // 0.05 seconds of game time.
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60.0);
}

}  // namespace qe::fuzz
