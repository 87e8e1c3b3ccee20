// Rectangle layout: anchors into the parent's rectangle, then pivot, position, rotation and scale.
#include "engine/ui/RectTransform.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/detail/Canvas.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

// Turns anchors, pivot, offset and size into a rectangle and a matrix to the parent's units, and
// writes the pivot's place back to the Transform on the way. The rectangle and corner queries do
// not call Place themselves: they ask ui::NodeOf for the laid-out node and convert its rectangle.
QE_REGISTER_COMPONENT(RectTransform)

void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
    t.Field("m_AnchorMin", &RectTransform::anchorMin_)
        .Field("m_AnchorMax", &RectTransform::anchorMax_)
        .Field("m_Pivot", &RectTransform::pivot_)
        .Field("m_AnchoredPosition", &RectTransform::anchoredPosition_)
        .Field("m_SizeDelta", &RectTransform::sizeDelta_);
}

RectTransform::Placement RectTransform::Place(const UIRect& parentRect) {
    glm::vec2 parentMin = parentRect.min(), parentSize = parentRect.size();
    glm::vec2 anchorLo = parentMin + anchorMin_ * parentSize;
    glm::vec2 anchorHi = parentMin + anchorMax_ * parentSize;
    // In a parent 800 wide, anchors at 0.25 and 0.75 span 400, so a sizeDelta of -20 gives a width
    // of 380.
    glm::vec2 size = (anchorHi - anchorLo) + sizeDelta_;

    Transform& t = transform();
    glm::vec3 local = t.localPosition();
    // This must come before the position is computed and written, or a move made since the last
    // layout would be lost. Written at 100 and now at 130, the anchored position gains 30. The
    // first layout has no earlier write to compare with, so it overwrites the Transform's x and y.
    if (wrotePosition_) anchoredPosition_ += glm::vec2(local) - writtenPosition_;
    glm::vec2 position = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_;
    t.SetLocalPosition(glm::vec3(position, local.z));
    writtenPosition_ = position;
    wrotePosition_ = true;

    Placement p;
    // The local origin is the pivot: a size of 200 by 100 with pivot (0.5, 0) starts at x -100, y
    // 0.
    p.rect = UIRect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // Rotation and scale as the Transform has them, seen flat: a turn about y mirrors, as it looks.
    glm::mat4 linear = t.localMatrix();
    p.toParent = glm::mat3(glm::vec3(linear[0].x, linear[0].y, 0.0f),
                           glm::vec3(linear[1].x, linear[1].y, 0.0f), glm::vec3(position, 1.0f));
    return p;
}

UIRect RectTransform::rect() {
    if (std::optional<UINode> node = ui::NodeOf(*gameObject(), ui::ScreenSize())) return node->rect;
    return UIRect{-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

void RectTransform::GetLocalCorners(glm::vec2 (&out)[4]) {
    UIRect r = rect();
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.y + r.height};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x + r.width, r.y};
}

bool RectTransform::GetScreenCorners(glm::vec2 (&out)[4]) {
    std::optional<UINode> node = ui::NodeOf(*gameObject(), ui::ScreenSize());
    if (!node || !gameObject()->activeInHierarchy()) return false;
    const UIRect& r = node->rect;
    const glm::vec2 local[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = ui::Apply(node->localToScreen, local[i]);
    return true;
}

bool RectTransform::GetWorldCorners(glm::vec3 (&out)[4], const Camera* camera) {
    glm::vec2 screen[4];
    // The corners go through a temporary array, so a failure leaves the caller's array as it was.
    if (!camera || !GetScreenCorners(screen)) return false;
    for (int i = 0; i < 4; ++i) out[i] = camera->ScreenToWorldPoint(glm::vec3(screen[i], 0.0f));
    return true;
}

Canvas* RectTransform::canvas() const {
    return Canvas::RootOf(*gameObject());
}

}  // namespace qe
