// What a skeleton component is apart from how it is drawn: its serialised settings, one Skeleton and
// its AnimationState over shared data, and the per-frame advance. The world component and the
// overlay-UI component both derive from it, so they play exactly alike.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/detail/Skeleton.h"

namespace qe {

class Component;
class SkeletonData;
template <class Self>
class TypeBuilder;

class SkeletonInstance {
  public:
    // Serialised settings, taken when the component wakes or Initialize is called.
    std::shared_ptr<SkeletonData> skeletonDataAsset;
    std::string initialSkinName;  // empty: the default skin
    std::string animationName;    // played on track 0 from the start; empty: none
    bool loop = false;
    // Multiplies the frame's time for this skeleton, on top of the state's own time scale; 0 freezes it.
    float timeScale = 1.0f;

    // Built on first use, so other components may reach them from their own Awake.
    Skeleton& skeleton();
    const Skeleton& skeleton() const { return *skeleton_; }  // as it stands, built or not
    qe::AnimationState& AnimationState();
    qe::AnimationState& state() { return AnimationState(); }

    // Builds the skeleton and state again from the settings (after changing the data asset, say):
    // the skin is put on, the animation starts on track 0 and the pose at time 0 is applied at once;
    // notifications start with the next update. What was playing, and the listeners on the old state,
    // are dropped. Safe to call from a listener of the state it replaces.
    void Initialize();
    bool initialized() const { return initialized_; }

    // The settings' rows of a component's field table.
    template <class T>
    static void BindSettings(TypeBuilder<T>& t) {
        t.Field("skeletonDataAsset", &T::skeletonDataAsset)
            .Field("initialSkinName", &T::initialSkinName)
            .Field("animationName", &T::animationName)
            .Field("loop", &T::loop)
            .Field("timeScale", &T::timeScale);
    }

  protected:
    SkeletonInstance();
    ~SkeletonInstance();
    SkeletonInstance(const SkeletonInstance&) = delete;
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    // A data asset assigned after the component woke (code that adds the component, then sets its
    // data) takes effect without an explicit Initialize.
    void EnsureInitialized();
    // From the component's OnEnable and OnDisable: SkeletonSystem advances it while it is enabled.
    void JoinSkeletonSystem(Component* owner);
    void LeaveSkeletonSystem(Component* owner);

  private:
    // Advances playback by the frame's `deltaSeconds` × timeScale, poses the skeleton and derives its
    // world transforms.
    void Advance(const Component& owner, float deltaSeconds);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<qe::AnimationState> state_;
    // What Initialize replaced while an update was running, kept until that update has returned.
    std::vector<std::unique_ptr<qe::AnimationState>> retiredStates_;
    std::vector<std::unique_ptr<Skeleton>> retiredSkeletons_;
    bool updating_ = false;
    bool initialized_ = false;
    bool reportedNoData_ = false;
};

}  // namespace qe
