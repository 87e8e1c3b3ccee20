// The overlay-UI skeleton component: posing shared with the world component, drawing left to the UI.
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/assets/TypeRegistry.h"

namespace qe {

QE_REGISTER_COMPONENT(SkeletonGraphic)

void SkeletonGraphic::Bind(TypeBuilder<SkeletonGraphic>& t) {
    BindSettings(t);
}

void SkeletonGraphic::BuildMesh(const glm::mat4& skeletonToScreen, const Color& tint, SkeletonMesh& out) {
    out.Build(skeleton(), skeletonToScreen, tint);
}

}  // namespace qe
