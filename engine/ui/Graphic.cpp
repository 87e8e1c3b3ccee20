// The graphic base: its colour and hit test, and the components it works with.
#include "engine/ui/Graphic.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/Canvas.h"

namespace qe {

// Gives drawable canvas components their bound colour and raycast flag, finds the components they
// work with, and supplies a default hit test that takes the screen point into the node's local
// units before testing its rectangle.
QE_REGISTER_COMPONENT(Graphic)

void Graphic::Bind(TypeBuilder<Graphic>& t) {
    t.Field("m_Color", &Graphic::color_).Field("m_RaycastTarget", &Graphic::raycastTarget_);
}

CanvasRenderer* Graphic::canvasRenderer() {
    // A miss adds the component, so the next call finds that same one instead of adding a second.
    if (CanvasRenderer* r = gameObject()->GetComponent<CanvasRenderer>()) return r;
    return gameObject()->AddComponent<CanvasRenderer>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::RootOf(*gameObject());
}

bool Graphic::ToLocal(const glm::vec2& screen, const UINode& node, glm::vec2& local) {
    const glm::mat3& m = node.localToScreen;
    // Area scale of the matrix's linear part: scales of 2 and 3 give 6. It is tested first because
    // inverting at zero would divide by zero.
    float det = m[0].x * m[1].y - m[0].y * m[1].x;
    if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing: nothing to hit
    local = ui::Apply(glm::inverse(m), screen);
    return true;
}

bool Graphic::Raycast(const glm::vec2& screen, const UINode& node) const {
    glm::vec2 local;
    return ToLocal(screen, node, local) && node.rect.Contains(local);
}

}  // namespace qe
