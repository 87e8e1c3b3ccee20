// Reads animator controller files. A fault in one item (a state, a curve, a key, an event) is logged with
// the file and the item and that item alone is left out; the rest of the file still loads.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace qe {

class AnimatorController;

class AnimatorControllerLoader {
  public:
    // Null when the file cannot be read, is not JSON (depth-limited) or its root is not an object.
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& file, const std::string& name);
    // `file` names the source in log lines.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& root, const std::string& file,
                                                        const std::string& name);
};

}  // namespace qe
