// The world skeleton component.
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

// Turns the current skeleton pose into a world-space mesh, from which bounds() measures a flat box
// and Draw submits one triangle batch per run.
QE_REGISTER_COMPONENT(SkeletonAnimation)

void SkeletonAnimation::Bind(TypeBuilder<SkeletonAnimation>& t) {
    BindSettings(t);
}

Bounds SkeletonAnimation::bounds() const {
    glm::vec3 position = transform().position();
    if (!initialized()) return Bounds{position, glm::vec3(0.0f)};
    // A local mesh leaves mesh_, which Draw fills, untouched by a bounds query.
    SkeletonMesh mesh;
    mesh.Build(skeleton(), transform().localToWorldMatrix());
    if (mesh.empty()) return Bounds{position, glm::vec3(0.0f)};
    glm::vec2 lo = mesh.min(), hi = mesh.max();
    // Corners (1, 2) and (5, 4) give centre (3, 3) and half size (2, 1), with no depth.
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void SkeletonAnimation::Draw(RenderContext& context) {
    mesh_.Build(skeleton(), transform().localToWorldMatrix());
    for (const SkeletonMesh::Run& run : mesh_.runs())
        context.DrawTriangles(run.texture, mesh_.vertices(run), mesh_.indices(run));
}

}  // namespace qe
