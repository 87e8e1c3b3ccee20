// The triangles that show a skeleton: each slot's sprite attachment in draw order, mapped into a
// target space and coloured. Consecutive attachments on one texture form a run: one draw each.
// The world component draws the runs itself; the overlay UI hands each run to a canvas renderer.
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

class Skeleton;
class Texture;

class SkeletonMesh {
  public:
    struct Run {
        const Texture* texture = nullptr;  // kept alive by the skeleton data's sprites
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // indices count from the run's first vertex
    };

    // Rebuilds the mesh; buffers are kept between builds so a steady skeleton allocates nothing.
    // Colours are `tint` × skeleton colour × slot colour × attachment colour; what ends up fully
    // transparent, or has no sprite, is left out.
    void Build(const Skeleton& skeleton, const glm::mat4& skeletonToTarget,
               const Color& tint = Color::white());

    const std::vector<Run>& runs() const { return runs_; }
    std::span<const Vertex> vertices(const Run& run) const {
        return std::span<const Vertex>(vertices_).subspan(run.firstVertex, run.vertexCount);
    }
    std::span<const int> indices(const Run& run) const {
        return std::span<const int>(indices_).subspan(run.firstIndex, run.indexCount);
    }
    bool empty() const { return vertices_.empty(); }
    // The corners of what was built, in target space; (0, 0) both when empty.
    glm::vec2 min() const { return min_; }
    glm::vec2 max() const { return max_; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Run> runs_;
    glm::vec2 min_{0.0f}, max_{0.0f};
};

}  // namespace qe
