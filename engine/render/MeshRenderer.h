// Draws a textured triangle mesh given in the object's local space.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

class MeshRenderer : public Renderer {
    QE_COMPONENT(MeshRenderer, Renderer)
  public:
    // Texture coordinates and colours apply only when there is one per vertex; otherwise (0, 0)
    // and white. Three indices per triangle.
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<glm::vec2> uvs, std::vector<Color> colors,
                 std::vector<int> triangles);
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    // Multiplies every vertex colour.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;

  private:
    std::shared_ptr<Texture> texture_;
    Color color_ = Color::white();
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
    bool badMeshLogged_ = false;
    std::vector<Vertex> scratch_;
};

}  // namespace qe
