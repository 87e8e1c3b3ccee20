// Builds object trees from scene and template data, and clones live trees (the same field tables).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qe {

class Engine;
class GameObject;
class Transform;

class SceneLoader {
  public:
    // Builds every root object of a scene file into the active scene. False when the file cannot be
    // read, before anything is built; the reason, file name first, goes to `error` when one is given
    // and to the log otherwise.
    static bool LoadSceneFile(Engine& engine, const std::string& file, std::string* error = nullptr);
    // The scenes named by Scenes/build.json under the data folder, in order; empty (logged) when
    // the file cannot be read.
    static std::vector<std::string> BuildScenes(const std::string& dataDir);
    // Builds one tree (a template) under `parent`, references resolved from its root, then activates it.
    // Returns null when the data is not an object description.
    static GameObject* BuildTree(Engine& engine, const nlohmann::json& data, const std::string& file,
                                 Transform* parent);
    // Deep copy of a live tree, references inside it remapped to the copies.
    static GameObject* Clone(Engine& engine, const GameObject& original, Transform* parent,
                             bool worldPositionStays);
};

}  // namespace qe
