// The top-down layout pass shared by drawing, hit testing and the RectTransform queries.
#include "engine/ui/detail/UILayout.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/detail/Canvas.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::ui {

namespace {
// Walks the components in place: this runs for every element on every draw and hit test.
void ApplyGroup(UINode& node, GameObject& object) {
    // Works on top of what the node already inherited. Alpha multiplies, so a group of 0.5 inside
    // another of 0.5 gives 0.25; the switches are ANDed, so a group further down cannot turn back
    // on what one above turned off.
    for (const auto& c : object.components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || !g->enabled() || g->destroyPending()) continue;
        node.alpha *= g->alpha();
        node.interactable = node.interactable && g->interactable();
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts();
    }
}
}  // namespace

float LinearScale(const glm::mat3& m) {
    // The determinant of the 2×2 part is the area scale. It is negative under a canvas, whose y
    // axis is flipped, hence the absolute value: a root scale of 2 gives -4 and so 2. An uneven
    // scale of 4 by 1 also gives 2.
    return std::sqrt(std::fabs(m[0].x * m[1].y - m[0].y * m[1].x));
}

glm::vec2 ScreenSize() {
    Engine* e = Engine::CurrentOrNull();
    return e ? glm::vec2(e->screenWidth(), e->screenHeight()) : glm::vec2(0.0f);
}

UINode RootNode(Canvas& canvas, const glm::vec2& screen) {
    UINode node;
    node.object = canvas.gameObject();
    node.canvas = &canvas;
    float s = canvas.ScaleFactorFor(screen);
    glm::vec2 size = canvas.SizeFor(screen);
    // The root's pivot is the screen's centre; canvas y points up, screen y down.
    node.rect = UIRect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // On a 1024×768 screen with the default reference the scale is 0.5 and the rectangle starts at
    // (-1024, -768). Its top-left corner (-1024, 768) maps to 0.5 · -1024 + 512 = 0 and -0.5 · 768
    // + 384 = 0, the screen's origin.
    node.localToScreen =
        glm::mat3(glm::vec3(s, 0.0f, 0.0f), glm::vec3(0.0f, -s, 0.0f), glm::vec3(screen * 0.5f, 1.0f));
    ApplyGroup(node, *canvas.gameObject());
    return node;
}

UINode ChildNode(const UINode& parent, GameObject& child) {
    UINode node;
    node.object = &child;
    node.canvas = parent.canvas;
    node.alpha = parent.alpha;
    node.interactable = parent.interactable;
    node.blocksRaycasts = parent.blocksRaycasts;
    if (RectTransform* rt = child.GetComponent<RectTransform>()) {
        RectTransform::Placement p = rt->Place(parent.rect);
        node.rect = p.rect;
        // The child's matrix stands on the right, so a point goes into the parent's units first
        // and to the screen after that.
        node.localToScreen = parent.localToScreen * p.toParent;
    } else {
        // Keeps the x and y parts of the 4×4 matrix and leaves depth out; its translation moves
        // from the fourth column to the third.
        glm::mat4 m = child.transform().localMatrix();
        glm::mat3 local(glm::vec3(m[0].x, m[0].y, 0.0f), glm::vec3(m[1].x, m[1].y, 0.0f),
                        glm::vec3(m[3].x, m[3].y, 1.0f));
        node.rect = parent.rect;
        node.localToScreen = parent.localToScreen * local;
    }
    // Has to come after the parent's alpha and switches are copied, since it combines the child's
    // groups with them.
    ApplyGroup(node, child);
    return node;
}

std::optional<UINode> NodeOf(GameObject& object, const glm::vec2& screen) {
    std::vector<GameObject*> chain;  // the object first, its root canvas's object last
    size_t rootIndex = 0;
    Canvas* root = nullptr;
    // The chain runs up to the scene root, as a canvas further up may still take over; objects
    // above the final rootIndex are then ignored.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }
    if (!root) return std::nullopt;
    UINode node = RootNode(*root, screen);
    // Starts just below the root, whose node is already made. For the chain {label, panel, canvas,
    // scene} rootIndex is 2, so panel and then label are placed; for the root canvas's own object
    // the loop does not run.
    for (size_t i = rootIndex; i-- > 0;) node = ChildNode(node, *chain[i]);
    return node;
}

}  // namespace qe::ui
