// Draws a polyline with widths and colours running from its start to its end.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace qe {

class LineRenderer : public Renderer {
    QE_COMPONENT(LineRenderer, Renderer)
  public:
    const std::vector<glm::vec3>& positions() const { return positions_; }
    void SetPositions(std::vector<glm::vec3> positions) { positions_ = std::move(positions); }
    size_t positionCount() const { return positions_.size(); }
    // Grows with points at the origin or drops the last points.
    void SetPositionCount(size_t count) { positions_.resize(count, glm::vec3(0.0f)); }
    void SetPosition(size_t index, const glm::vec3& p) {
        if (index < positions_.size()) positions_[index] = p;
    }
    // Widths are in world units; width and colour run linearly along the line's length.
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // World positions, or positions in the object's local space.
    bool useWorldSpace = true;
    bool loop = false;

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    std::vector<glm::vec2> WorldPoints() const;
    std::vector<glm::vec3> positions_;
};

}  // namespace qe
