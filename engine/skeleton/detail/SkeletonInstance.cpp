// Initialising and stepping one skeleton component's pose.
#include "engine/skeleton/detail/SkeletonInstance.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonSystem.h"

namespace qe {

// Keeps a component's skeleton and playback state as a pair over the same data, starting with
// empty data until the settings are first needed. The non-const accessors and the frame step go
// through EnsureInitialized, which rebuilds the pair when another asset is assigned. Each step
// advances time, writes the local pose, then derives world transforms.
SkeletonInstance::SkeletonInstance()
    : skeleton_(std::make_unique<Skeleton>(SkeletonData::Empty())),
      state_(std::make_unique<qe::AnimationState>(SkeletonData::Empty())) {}

SkeletonInstance::~SkeletonInstance() = default;

Skeleton& SkeletonInstance::skeleton() {
    EnsureInitialized();
    return *skeleton_;
}

qe::AnimationState& SkeletonInstance::AnimationState() {
    EnsureInitialized();
    return *state_;
}

void SkeletonInstance::EnsureInitialized() {
    // Clearing the asset does not count as a change; the current skeleton stays until Initialize
    // is called.
    bool dataChanged = skeletonDataAsset && skeleton_->sharedData() != skeletonDataAsset;
    if (!initialized_ || dataChanged) Initialize();
}

void SkeletonInstance::Initialize() {
    initialized_ = true;
    std::shared_ptr<const SkeletonData> data = skeletonDataAsset;
    if (!data) data = SkeletonData::Empty();
    auto skeleton = std::make_unique<Skeleton>(data);
    auto state = std::make_unique<qe::AnimationState>(data);
    if (!initialSkinName.empty() && initialSkinName != "default") skeleton->SetSkin(initialSkinName);
    if (!animationName.empty()) state->SetAnimation(0, animationName, loop);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    // A listener may call this from inside state_->Update; destroying the old state then would
    // free an object whose method is still running.
    if (updating_) {
        retiredStates_.push_back(std::move(state_));
        retiredSkeletons_.push_back(std::move(skeleton_));
    }
    skeleton_ = std::move(skeleton);
    state_ = std::move(state);
}

void SkeletonInstance::JoinSkeletonSystem(Component* owner) {
    // The callback holds raw pointers to this and owner, so it must not run after either is gone.
    SkeletonSystem::Join(owner, [this, owner](float dt) { Advance(*owner, dt); });
}

void SkeletonInstance::LeaveSkeletonSystem(Component* owner) {
    SkeletonSystem::Leave(owner);
}

void SkeletonInstance::Advance(const Component& owner, float deltaSeconds) {
    EnsureInitialized();
    // Said on the first frame rather than on waking, when code creating the component has had its
    // chance to assign the data.
    if (!skeletonDataAsset && !reportedNoData_) {
        reportedNoData_ = true;
        Log::Error(owner.GetType().name + " on '" + owner.name() +
                   "' has no skeleton data; it shows nothing");
    }
    updating_ = true;
    // A destructor does the cleanup so that it also happens when an exception leaves the update.
    struct Done {
        SkeletonInstance& self;
        ~Done() {
            self.updating_ = false;
            self.retiredStates_.clear();
            self.retiredSkeletons_.clear();
        }
    } done{*this};
    state_->Update(deltaSeconds * (timeScale > 0.0f ? timeScale : 0.0f));
    // If a listener rebuilt the pair during Update, both members already point at the new objects
    // here.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace qe
