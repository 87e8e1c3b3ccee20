// Where each element of a canvas lands on the screen: the layout is worked out top-down from the
// root canvas, one node per object, carrying the matrix, the rectangle and what canvas groups pass on.
#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/ui/RectTransform.h"

namespace qe {

class Canvas;
class GameObject;

struct UINode {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;       // the root canvas
    glm::mat3 localToScreen{1.0f};  // local units (y up) to game-screen pixels (y down)
    UIRect rect;                    // in local units
    float alpha = 1.0f;             // product of the canvas groups above and on the object
    bool blocksRaycasts = true;     // false once a canvas group on the way lets the pointer through
    bool interactable = true;       // false once a canvas group on the way turns interaction off
};

namespace ui {

// 2D affine helpers on glm::mat3 (column-major, translation in the third column).
inline glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}
inline glm::mat3 Translation(const glm::vec2& t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
// How many screen pixels one local unit covers (the square root of the area scale).
float LinearScale(const glm::mat3& m);

// The canvas's root node for a game screen of `screen` pixels.
UINode RootNode(Canvas& canvas, const glm::vec2& screen);
// The node of `child`, a child of `parent`'s object. An object without a RectTransform fills its
// parent's rectangle and is placed by its Transform alone.
UINode ChildNode(const UINode& parent, GameObject& child);
// The node of any object, worked out from its root canvas down; none outside a canvas.
std::optional<UINode> NodeOf(GameObject& object, const glm::vec2& screen);
// The current game screen of the running engine, in pixels.
glm::vec2 ScreenSize();

}  // namespace ui
}  // namespace qe
