// Building a skeleton's triangles from its posed bones and attachments.
#include "engine/skeleton/detail/SkeletonMesh.h"

#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/Skeleton.h"

namespace qe {

namespace {
// Turns each visible slot into a coloured quad: its corners go through the slot's bone and then
// the target matrix, and the bounds are taken from the finished vertices. Quads are appended to
// shared vertex and index lists that the runs slice by offset and count, so all three must grow in
// step. Bone world transforms are read as they stand, so they must be up to date before the build.
Color Multiply(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
}  // namespace

void SkeletonMesh::Build(const Skeleton& skeleton, const glm::mat4& skeletonToTarget, const Color& tint) {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    min_ = max_ = glm::vec2(0.0f);
    Color base = Multiply(tint, skeleton.color);
    if (base.a <= 0.0f) return;
    for (const Slot& slot : skeleton.slots()) {
        const SpriteAttachment* a = slot.attachment();
        if (!a || !a->sprite) continue;
        Color c = Multiply(Multiply(base, slot.color), a->color);
        if (c.a <= 0.0f) continue;
        const Texture* texture = a->sprite->texture().get();
        // Only the last run is compared, because merging further back would change the draw order:
        // textures A, A, B, A give three runs.
        if (runs_.empty() || runs_.back().texture != texture)
            runs_.push_back(Run{texture, vertices_.size(), 0, indices_.size(), 0});
        Run& run = runs_.back();
        const Affine2& bone = skeleton.bones()[slot.boneIndex()].world();
        const glm::vec2 uv[4] = {
            {a->uv.x, a->uv.w}, {a->uv.z, a->uv.w}, {a->uv.z, a->uv.y}, {a->uv.x, a->uv.y}};
        // Counted within the run, so its second quad starts at 4 and adds indices 4, 5, 6, 4, 6,
        // 7.
        int first = static_cast<int>(run.vertexCount);
        for (int i = 0; i < 4; ++i) {
            glm::vec2 p = bone.Apply(a->corners[i]);
            glm::vec4 t = skeletonToTarget * glm::vec4(p, 0.0f, 1.0f);
            vertices_.push_back(Vertex{glm::vec2(t), uv[i], c});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
        run.vertexCount += 4;
        run.indexCount += 6;
    }
    if (vertices_.empty()) return;
    // Starting from a real vertex keeps the origin out of the bounds when the mesh lies away from
    // it.
    min_ = max_ = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        min_ = glm::min(min_, v.position);
        max_ = glm::max(max_, v.position);
    }
}

}  // namespace qe
