// Templates and instantiation.
#include "engine/assets/Prefab.h"

#include "engine/assets/Json.h"
#include "engine/assets/detail/LoadProfile.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

// Loads templates as JSON and turns them, or live objects, into new object trees. LoadFile only
// checks that the top level is an object; its contents are interpreted by SceneLoader::BuildTree
// at each Instantiate. A failed load is logged and returns null, which Resources::LoadHere then
// remembers as missing.
std::shared_ptr<Prefab> Prefab::LoadFile(const std::string& file, const std::string& name) {
    LoadProfile::Timer timer(&LoadProfile::templateSeconds);
    nlohmann::json j;
    std::string error;
    if (!ReadJsonFile(file, j, error)) {
        Log::Error(file + ": " + error);
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error(file + ": a template is one object description");
        return nullptr;
    }
    return FromJson(std::move(j), name, file);
}

// The data is stored unchecked, so a caller that bypasses LoadFile must supply an object
// description itself.
std::shared_ptr<Prefab> Prefab::FromJson(nlohmann::json data, std::string name, std::string file) {
    auto p = std::make_shared<Prefab>();
    p->data_ = std::move(data);
    p->name_ = std::move(name);
    p->file_ = std::move(file);
    return p;
}

// Copies the live object through SceneLoader::Clone, so it carries the object's present state
// rather than its template's data.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    return SceneLoader::Clone(Engine::Current(), *original, parent, worldPositionStays);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    LoadProfile::Timer timer(&LoadProfile::templateSeconds);
    return SceneLoader::BuildTree(Engine::Current(), prefab.data(), prefab.file(), parent);
}

// A null handle gives null, so the result of a failed load can be passed straight in.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
    return prefab ? Instantiate(*prefab, parent) : nullptr;
}

}  // namespace qe
