// Controller lookups; the file reading is in AnimatorControllerLoader.cpp.
#include "engine/animator/detail/AnimatorController.h"

#include "engine/animator/detail/AnimatorControllerLoader.h"

namespace qe {

// Answers name lookups over the loaded states and hands file loading to AnimatorControllerLoader,
// which builds the controller.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& file,
                                                                 const std::string& name) {
    return AnimatorControllerLoader::LoadFile(file, name);
}

// Exact, case-sensitive scan from the front; state() does no range check, so callers must test for
// -1 first.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

}  // namespace qe
