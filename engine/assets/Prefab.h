// A template (prefab): one object tree in data, instantiated as often as needed.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qe {

class GameObject;
class Transform;

// json's destructor allocates a stack to free deep trees, so running out of memory there ends the
// program, as it would anywhere else.
// NOLINTNEXTLINE(bugprone-exception-escape)
class Prefab {
  public:
    static constexpr const char* kResourceKind = "prefab";
    static std::vector<std::string> Extensions() { return {".prefab.json"}; }
    static std::shared_ptr<Prefab> LoadFile(const std::string& file, const std::string& name);
    static std::shared_ptr<Prefab> FromJson(nlohmann::json data, std::string name, std::string file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& data() const { return data_; }

  private:
    std::string name_;
    std::string file_;
    nlohmann::json data_;
};

// Deep copies. Without a parent the copy stands at the original's world place; with one it keeps the
// original's local values unless worldPositionStays. Awake runs inside the call when the copy is active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);

// Copies the component's object and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr, bool worldPositionStays = false);

}  // namespace qe

#include "engine/core/GameObject.h"

namespace qe {
template <class T>
T* Instantiate(const T* component, Transform* parent, bool worldPositionStays) {
    if (!component) return nullptr;
    const GameObject* src = component->gameObject();
    size_t index = 0;
    for (auto& c : src->components()) {
        if (c.get() == component) break;
        ++index;
    }
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    if (!copy) return nullptr;
    // Copies skip components already being destroyed, so look the match up by type as a fallback.
    if (index < copy->components().size())
        if (auto* t = dynamic_cast<T*>(copy->components()[index].get())) return t;
    return copy->GetComponent<T>();
}
}  // namespace qe
