// The overlay-UI skeleton component: posing shared with the world component, drawing left to the UI.
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/platform/Log.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace qe {

QE_REGISTER_COMPONENT(SkeletonGraphic)

void SkeletonGraphic::Bind(TypeBuilder<SkeletonGraphic>& t) {
    t.Field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
        .Field("animationName", &SkeletonGraphic::animationName)
        .Field("loop", &SkeletonGraphic::loop)
        .Field("timeScale", &SkeletonGraphic::timeScale);
}

Skeleton& SkeletonGraphic::skeleton() {
    EnsureInitialized();
    return instance_.skeleton();
}

qe::AnimationState& SkeletonGraphic::AnimationState() {
    EnsureInitialized();
    return instance_.state();
}

void SkeletonGraphic::EnsureInitialized() {
    // A data asset assigned after the component woke (code that adds the component, then sets
    // its data) takes effect without an explicit Initialize.
    bool dataChanged = skeletonDataAsset && instance_.skeleton().sharedData() != skeletonDataAsset;
    if (!initialized_ || dataChanged) Initialize();
}

void SkeletonGraphic::Initialize() {
    initialized_ = true;
    instance_.Initialize(skeletonDataAsset, initialSkinName, animationName, loop);
}

void SkeletonGraphic::Awake() {
    EnsureInitialized();
}

void SkeletonGraphic::OnEnable() {
    SkeletonSystem::Join(this, [this](float dt) {
        EnsureInitialized();
        if (!skeletonDataAsset && !reportedNoData_) {
            reportedNoData_ = true;
            Log::Error("SkeletonGraphic on '" + name() + "' has no skeleton data; it shows nothing");
        }
        instance_.Update(dt * (timeScale > 0.0f ? timeScale : 0.0f));
    });
}

void SkeletonGraphic::OnDisable() {
    SkeletonSystem::Leave(this);
}

void SkeletonGraphic::BuildMesh(const glm::mat4& skeletonToScreen, const Color& tint, SkeletonMesh& out) {
    EnsureInitialized();
    out.Build(instance_.skeleton(), skeletonToScreen, tint);
}

}  // namespace qe
