// The world skeleton component.
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/platform/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace qe {

QE_REGISTER_COMPONENT(SkeletonAnimation)

void SkeletonAnimation::Bind(TypeBuilder<SkeletonAnimation>& t) {
    t.Field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale);
}

Skeleton& SkeletonAnimation::skeleton() {
    EnsureInitialized();
    return instance_.skeleton();
}

qe::AnimationState& SkeletonAnimation::AnimationState() {
    EnsureInitialized();
    return instance_.state();
}

void SkeletonAnimation::EnsureInitialized() {
    // A data asset assigned after the component woke (code that adds the component, then sets
    // its data) takes effect without an explicit Initialize.
    bool dataChanged = skeletonDataAsset && instance_.skeleton().sharedData() != skeletonDataAsset;
    if (!initialized_ || dataChanged) Initialize();
}

void SkeletonAnimation::Initialize() {
    initialized_ = true;
    instance_.Initialize(skeletonDataAsset, initialSkinName, animationName, loop);
}

void SkeletonAnimation::Awake() {
    EnsureInitialized();
}

void SkeletonAnimation::OnEnable() {
    SkeletonSystem::Join(this, [this](float dt) { Advance(dt); });
}

void SkeletonAnimation::OnDisable() {
    SkeletonSystem::Leave(this);
}

void SkeletonAnimation::Advance(float deltaSeconds) {
    EnsureInitialized();
    // Said on the first frame rather than on waking, when code creating the component has had
    // its chance to assign the data.
    if (!skeletonDataAsset && !reportedNoData_) {
        reportedNoData_ = true;
        Log::Error("SkeletonAnimation on '" + name() + "' has no skeleton data; it shows nothing");
    }
    instance_.Update(deltaSeconds * (timeScale > 0.0f ? timeScale : 0.0f));
}

Bounds SkeletonAnimation::bounds() const {
    glm::vec3 position = transform().position();
    if (!initialized_) return Bounds{position, glm::vec3(0.0f)};
    SkeletonMesh mesh;
    mesh.Build(instance_.skeleton(), transform().localToWorldMatrix());
    if (mesh.empty()) return Bounds{position, glm::vec3(0.0f)};
    glm::vec2 lo = mesh.min(), hi = mesh.max();
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void SkeletonAnimation::Draw(RenderContext& context) {
    EnsureInitialized();
    mesh_.Build(instance_.skeleton(), transform().localToWorldMatrix());
    for (const SkeletonMesh::Run& run : mesh_.runs())
        context.DrawTriangles(run.texture, mesh_.vertices(run), mesh_.indices(run));
}

}  // namespace qe
