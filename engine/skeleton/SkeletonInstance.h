// The pose and playback a skeleton component owns: one Skeleton and its AnimationState over shared
// data. The world component and the overlay-UI component both keep one, so posing code is shared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace qe {

class SkeletonData;

class SkeletonInstance {
  public:
    SkeletonInstance();

    // Builds a fresh skeleton and state from `data` (null: an empty skeleton that shows nothing),
    // puts on `skin` (empty: the default skin) and plays `animation` on track 0 when one is named.
    // The pose at time 0 is applied at once; notifications start with the next update. Safe to call
    // from a listener of the state it replaces.
    void Initialize(std::shared_ptr<const SkeletonData> data, const std::string& skin,
                    const std::string& animation, bool loop);

    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }

    // Advances playback by `deltaSeconds`, poses the skeleton and derives its world transforms.
    void Update(float deltaSeconds);

  private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // What Initialize replaced while an update was running, kept until that update has returned.
    std::vector<std::unique_ptr<AnimationState>> retiredStates_;
    std::vector<std::unique_ptr<Skeleton>> retiredSkeletons_;
    bool updating_ = false;
};

}  // namespace qe
