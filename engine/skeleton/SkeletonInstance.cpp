// Initialising and stepping one skeleton's pose.
#include "engine/skeleton/SkeletonInstance.h"

#include "engine/skeleton/SkeletonData.h"

namespace qe {

// Keeps a skeleton and its playback state as a pair over the same data, starting with the empty
// skeleton so the accessors have something to return before Initialize. Each step advances the
// state, applies it to the skeleton, then derives world transforms.
SkeletonInstance::SkeletonInstance()
    : skeleton_(std::make_unique<Skeleton>(SkeletonData::Empty())),
      state_(std::make_unique<AnimationState>(SkeletonData::Empty())) {}

void SkeletonInstance::Initialize(std::shared_ptr<const SkeletonData> data, const std::string& skin,
                                  const std::string& animation, bool loop) {
    if (!data) data = SkeletonData::Empty();
    auto skeleton = std::make_unique<Skeleton>(data);
    auto state = std::make_unique<AnimationState>(data);
    if (!skin.empty() && skin != "default") skeleton->SetSkin(skin);
    if (!animation.empty()) state->SetAnimation(0, animation, loop);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    // Inside an update the old state may still be on the call stack, so it is parked instead of
    // destroyed.
    if (updating_) {
        retiredStates_.push_back(std::move(state_));
        retiredSkeletons_.push_back(std::move(skeleton_));
    }
    skeleton_ = std::move(skeleton);
    state_ = std::move(state);
}

void SkeletonInstance::Update(float deltaSeconds) {
    updating_ = true;
    // A destructor does the cleanup, so it also runs when a listener throws.
    struct Done {
        SkeletonInstance& self;
        ~Done() {
            self.updating_ = false;
            self.retiredStates_.clear();
            self.retiredSkeletons_.clear();
        }
    } done{*this};
    state_->Update(deltaSeconds);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace qe
