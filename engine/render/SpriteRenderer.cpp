// Sprite drawing: one textured quad through the object's world matrix.
#include "engine/render/SpriteRenderer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

// A sprite's quad is worked out in WorldCorners from its local rectangle, the flips and the world
// matrix. Draw hands that quad to the context and bounds boxes it, so the box follows what is
// drawn.
QE_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::Bind(TypeBuilder<SpriteRenderer>& t) {
    RegisterEnumNames(typeid(SpriteDrawMode), {{"Simple", 0}});
    t.Field("m_Sprite", &SpriteRenderer::sprite_)
        .Field("m_Color", &SpriteRenderer::color_)
        .Field("m_FlipX", &SpriteRenderer::flipX_)
        .Field("m_FlipY", &SpriteRenderer::flipY_)
        .Field("m_DrawMode", &SpriteRenderer::drawMode_);
}

// Dereferences sprite_ without a check, so callers must rule out a null sprite first, as bounds
// and Draw do.
void SpriteRenderer::WorldCorners(glm::vec2 (&out)[4]) const {
    glm::vec2 lo = sprite_->localMin(), hi = sprite_->localMax();
    // Mirroring happens about the pivot, as the picture is drawn around it.
    glm::vec2 mirror(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    glm::mat4 m = transform().localToWorldMatrix();
    // With the pivot at x 0.25 and a width of 100, local x runs from -25 to 75; flipX turns that
    // into 25 to -75.
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i] * mirror, 0.0f, 1.0f));
}

Bounds SpriteRenderer::bounds() const {
    glm::vec3 position = transform().position();
    if (!sprite_) return Bounds{position, glm::vec3(0.0f)};
    glm::vec2 c[4];
    WorldCorners(c);
    // All four corners are compared because rotation or a flip can make any of them the lowest or
    // highest.
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return Bounds{glm::vec3((lo + hi) * 0.5f, position.z), glm::vec3((hi - lo) * 0.5f, 0.0f)};
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (!sprite_ || color_.a <= 0.0f) return;
    glm::vec2 corners[4];
    WorldCorners(corners);
    context.DrawQuad(sprite_->texture().get(), corners, sprite_->uvRect(), color_);
}

}  // namespace qe
