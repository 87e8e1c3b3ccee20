// A skeleton shown in the world: poses it every frame in the Animate phase (through SkeletonSystem)
// and draws its slots' attachments in slot order, coloured, with the skeleton's alpha.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace qe {

class SkeletonAnimation : public Renderer {
    QE_COMPONENT(SkeletonAnimation, Renderer)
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
    qe::AnimationState& AnimationState();
    qe::AnimationState& state() { return AnimationState(); }

    // Builds the skeleton and state again from the settings (after changing the data asset, say);
    // what was playing, and the listeners on the old state, are dropped.
    void Initialize();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    void EnsureInitialized();
    void Advance(float deltaSeconds);

    SkeletonInstance instance_;
    SkeletonMesh mesh_;
    bool initialized_ = false;
    bool reportedNoData_ = false;
};

}  // namespace qe
