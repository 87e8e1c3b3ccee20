// Image drawing: one quad (simple) or a 4 × 4 grid of vertices (sliced).
#include "engine/ui/Image.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasDrawContext.h"

namespace qe {

namespace {
// A sprite type offering `border()` (left, bottom, right, top in pixels) gives sliced images their
// border; with a sprite type that has none, every sprite is borderless and sliced images draw simple.
template <class S>
glm::vec4 BorderOf(const S& sprite) {
    if constexpr (requires { sprite.border(); })
        return glm::vec4(sprite.border());
    else
        return glm::vec4(0.0f);
}
}  // namespace

QE_REGISTER_COMPONENT(Image)

void Image::Bind(TypeBuilder<Image>& t) {
    RegisterEnumNames(typeid(ImageType), {{"Simple", 0}, {"Sliced", 1}});
    t.Field("m_Sprite", &Image::sprite_)
        .Field("m_Type", &Image::type_)
        .Field("m_PreserveAspect", &Image::preserveAspect_);
}

glm::vec4 Image::spriteBorder() const {
    return sprite_ ? BorderOf(*sprite_) : glm::vec4(0.0f);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // Anchors that stretch would add the parent's span; pin them together so the size is the sprite's.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->size());
}

void ui::SlicedMesh(const UIRect& rect, const glm::vec4& uvRect, glm::vec4 b, const glm::vec4& buv,
                    const Color& color, std::vector<Vertex>& vertices, std::vector<int>& indices) {
    float w = rect.width, h = rect.height;
    if (float across = b.x + b.z; across > w && across > 0.0f) {
        b.x *= w / across;
        b.z *= w / across;
    }
    if (float down = b.y + b.w; down > h && down > 0.0f) {
        b.y *= h / down;
        b.w *= h / down;
    }
    const float xs[4] = {rect.x, rect.x + b.x, rect.x + w - b.z, rect.x + w};
    const float ys[4] = {rect.y, rect.y + b.y, rect.y + h - b.w, rect.y + h};
    const float us[4] = {uvRect.x, uvRect.x + buv.x, uvRect.z - buv.z, uvRect.z};
    // v grows downwards in the texture while y grows upwards on the canvas.
    const float vs[4] = {uvRect.w, uvRect.w - buv.y, uvRect.y + buv.w, uvRect.y};
    int base = static_cast<int>(vertices.size());
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            vertices.push_back(Vertex{{xs[col], ys[row]}, {us[col], vs[row]}, color});
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;  // a border of nothing
            int a = base + row * 4 + col, bb = a + 1, c = a + 5, d = a + 4;
            indices.insert(indices.end(), {a, bb, c, a, c, d});
        }
    }
}

void Image::Draw(CanvasDrawContext& context) {
    if (color_.a * context.tint().a <= 0.0f) return;
    UIRect r = context.rect();
    if (!sprite_) {
        context.DrawQuad(nullptr, r.min(), r.max(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), color_);
        return;
    }
    const Texture* texture = sprite_->texture().get();
    glm::vec4 border = spriteBorder();
    if (type_ == ImageType::Sliced && border != glm::vec4(0.0f)) {
        float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        glm::vec4 borderUv(border.x / tw, border.y / th, border.z / tw, border.w / th);
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        ui::SlicedMesh(r, sprite_->uvRect(), border / sprite_->pixelsPerUnit(), borderUv, color_, vertices,
                       indices);
        context.DrawTriangles(texture, vertices, indices);
        return;
    }
    glm::vec2 spriteSize = sprite_->size();
    if (preserveAspect_ && spriteSize.x > 0.0f && spriteSize.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        glm::vec2 pivot = rectTransform() ? rectTransform()->pivot() : glm::vec2(0.5f);
        float spriteRatio = spriteSize.x / spriteSize.y;
        if (spriteRatio > r.width / r.height) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    context.DrawQuad(texture, r.min(), r.max(), sprite_->uvRect(), color_);
}

}  // namespace qe
