// A skeleton shown in the world: poses it every frame in the Animate phase (through SkeletonSystem)
// and draws its slots' attachments in slot order, coloured, with the skeleton's alpha.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonInstance.h"
#include "engine/skeleton/detail/SkeletonMesh.h"

namespace qe {

class SkeletonAnimation : public Renderer, public SkeletonInstance {
    QE_COMPONENT(SkeletonAnimation, Renderer)
  public:
    void Awake() override { EnsureInitialized(); }
    void OnEnable() override { JoinSkeletonSystem(this); }
    void OnDisable() override { LeaveSkeletonSystem(this); }
    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    SkeletonMesh mesh_;
};

}  // namespace qe
