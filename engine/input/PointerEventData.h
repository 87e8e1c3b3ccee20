// What pointer handlers are told: where the pointer is and was pressed, how it moved in the last
// frame, and which objects it is over, pressed and drags.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace qe {

struct RaycastResult {
    Ref<GameObject> gameObject;     // what the pointer is over: an overlay UI element or a collider's object
    glm::vec3 worldPosition{0.0f};  // the pointer's point in the world, through the main camera
    glm::vec2 screenPosition{0.0f};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
  public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = -1;  // -1 the mouse, else the finger
    InputButton button = InputButton::Left;
    glm::vec2 position{0.0f};       // game-screen pixels, y down
    glm::vec2 delta{0.0f};          // movement in the last frame
    glm::vec2 pressPosition{0.0f};  // where the current press began
    bool dragging = false;          // the press has moved past the drag threshold
    bool eligibleForClick = false;
    Ref<GameObject> pointerEnter;     // the object under the pointer
    Ref<GameObject> pointerPress;     // the object that took the press (or would take its click)
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object that receives the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace qe
