// A skeleton shown in the overlay UI. It poses exactly like SkeletonAnimation (the same
// SkeletonInstance, advanced by SkeletonSystem); drawing is left to the UI, which lays the skeleton
// out in its rectangle and hands each run of BuildMesh to one of its canvas renderers.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ComponentType.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonInstance.h"
#include "engine/skeleton/detail/SkeletonMesh.h"

namespace qe {

class SkeletonGraphic : public Component, public SkeletonInstance {
    QE_COMPONENT(SkeletonGraphic, Component)
  public:
    void Awake() override { EnsureInitialized(); }
    void OnEnable() override { JoinSkeletonSystem(this); }
    void OnDisable() override { LeaveSkeletonSystem(this); }

    // --- The drawing hook for the overlay UI ---
    // The skeleton's current triangles with skeleton space mapped by `skeletonToScreen` (screen
    // pixels, y down, so the map includes the flip) and every colour multiplied by `tint` (the canvas
    // renderers' colour and alpha). One run per texture change: one canvas renderer each.
    void BuildMesh(const glm::mat4& skeletonToScreen, const Color& tint, SkeletonMesh& out);
};

}  // namespace qe
