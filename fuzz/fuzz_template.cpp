// Fuzzes templates: one object tree built from data, instantiated twice (the second a clone), then run.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/Json.h"
#include "engine/assets/detail/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    std::string error;
    if (!qe::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), j, error)) return 0;
    qe::Engine& engine = qe::fuzz::SharedEngine();
    qe::GameObject* root = qe::SceneLoader::BuildTree(engine, j, "Fuzz.prefab.json", nullptr);
    if (root) qe::SceneLoader::Clone(engine, *root, nullptr, false);
    qe::fuzz::RunFrames(engine);
    qe::fuzz::Clear(engine);
    return 0;
}
