// An animator controller: the named states an Animator can play, each a clip of keyframed properties of
// the animator's object and its descendants, with events that call named methods. Loaded once from
// a .anim.json file (see docs/animator-format.md), immutable, shared by every animator that plays it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator/detail/AnimatedProperty.h"
#include "engine/animator/detail/AnimationCurve.h"

namespace qe {

// An object addressed by a clip, relative to the animator's object ("" is the object itself).
struct AnimatedPath {
    std::string path;
    bool needsColor = false;  // some curve animates color.r/g/b/a on it
    bool needsAlpha = false;  // some curve animates alpha on it
};

struct PropertyCurve {
    int pathIndex = 0;  // into AnimatorStateData::paths
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

// Times of states and events are kept in double, like the clock that is compared with them.
struct AnimationEventData {
    double timeSeconds = 0.0;
    std::string name;  // the method called on the components of the animator's object
};

struct AnimatorStateData {
    std::string name;
    double lengthSeconds = 0.0;
    bool loop = false;
    int next = -1;  // the state that follows when a non-looping state ends; -1: hold the last pose
    std::vector<AnimatedPath> paths;
    std::vector<PropertyCurve> curves;
    std::vector<AnimationEventData> events;  // in time order; file order among equal times
};

class AnimatorController {
  public:
    static constexpr const char* kResourceKind = "animator";
    static std::vector<std::string> Extensions() { return {".anim.json"}; }
    // Null when the file cannot be read or is not a JSON object; other faults are logged and skipped.
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& file, const std::string& name);

    AnimatorController(std::string name, std::vector<AnimatorStateData> states, int defaultState)
        : name_(std::move(name)), states_(std::move(states)), defaultState_(defaultState) {}

    const std::string& name() const { return name_; }
    const std::vector<AnimatorStateData>& states() const { return states_; }
    const AnimatorStateData& state(int index) const { return states_[static_cast<size_t>(index)]; }
    // -1 when there is no state of that name.
    int FindState(std::string_view stateName) const;
    // The state the file names as its default, else the first; -1 when there are no states.
    int defaultState() const { return defaultState_; }

  private:
    std::string name_;
    std::vector<AnimatorStateData> states_;
    int defaultState_ = -1;
};

}  // namespace qe
