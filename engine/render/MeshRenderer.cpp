// Mesh drawing through the object's world matrix.
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

// Draws a triangle mesh by moving its vertices to world space on the CPU at each Draw and handing
// them to the render context with the shared index list. Fields set through SetMesh are not
// checked there; mismatched arrays and bad indices are dealt with when drawing.
QE_REGISTER_COMPONENT(MeshRenderer)

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) {
    t.Field("m_Texture", &MeshRenderer::texture_)
        .Field("m_Color", &MeshRenderer::color_)
        .Field("m_Vertices", &MeshRenderer::vertices_)
        .Field("m_Uv", &MeshRenderer::uvs_)
        .Field("m_Colors", &MeshRenderer::colors_)
        .Field("m_Triangles", &MeshRenderer::triangles_);
}

void MeshRenderer::SetMesh(std::vector<glm::vec3> vertices, std::vector<glm::vec2> uvs,
                           std::vector<Color> colors, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    uvs_ = std::move(uvs);
    colors_ = std::move(colors);
    triangles_ = std::move(triangles);
    // Lets the new mesh report its own failure. SetTexture leaves the flag alone, so swapping only
    // the texture does not log again.
    badMeshLogged_ = false;
}

Bounds MeshRenderer::bounds() const {
    glm::vec3 position = transform().position();
    // Avoids the NaN centre that infinite lo and hi would give.
    if (vertices_.empty()) return Bounds{position, glm::vec3(0.0f)};
    glm::mat4 m = transform().localToWorldMatrix();
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    // Every vertex counts, even one that no triangle uses.
    for (const glm::vec3& v : vertices_) {
        glm::vec2 w(m * glm::vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void MeshRenderer::Draw(RenderContext& context) {
    if (vertices_.empty() || triangles_.empty()) return;
    glm::mat4 m = transform().localToWorldMatrix();
    // Decided for the whole array, which keeps the indexing below in range: 4 vertices with 3
    // colours draw all white, not three coloured and one white.
    bool perVertexUv = uvs_.size() == vertices_.size(), perVertexColor = colors_.size() == vertices_.size();
    // A member, so its storage is reused between draws; the loop overwrites every element.
    scratch_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        Color c = perVertexColor ? colors_[i] : Color::white();
        scratch_[i] =
            Vertex{glm::vec2(m * glm::vec4(vertices_[i], 1.0f)), perVertexUv ? uvs_[i] : glm::vec2(0.0f),
                   Color{c.r * color_.r, c.g * color_.g, c.b * color_.b, c.a * color_.a}};
    }
    // The draw comes first in the condition, so it is still tried after a failure was logged; only
    // the message is held back.
    if (!context.DrawTriangles(texture_.get(), scratch_, triangles_) && !badMeshLogged_) {
        // Once per mesh: a broken mesh would otherwise log every frame.
        Log::Error("MeshRenderer on " + name() + ": triangle indices do not fit the " +
                   std::to_string(vertices_.size()) + " vertices, or the texture cannot be used");
        badMeshLogged_ = true;
    }
}

}  // namespace qe
