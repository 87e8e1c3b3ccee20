// Fuzzes scene files: parsing, building every object and component, references, templates, and the
// first frames of the game's components with physics running.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/detail/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::Engine& engine = qe::fuzz::SharedEngine();
    std::string file = qe::fuzz::WriteScratch("Fuzz.scene.json",
                                              std::string_view(reinterpret_cast<const char*>(data), size));
    if (qe::SceneLoader::LoadSceneFile(engine, file)) qe::fuzz::RunFrames(engine);
    qe::fuzz::Clear(engine);
    return 0;
}
