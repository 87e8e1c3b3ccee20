// The layout rectangle of an overlay UI element, placed inside its parent's rectangle by anchors,
// pivot, anchored position and size; the object's Transform adds its local scale and rotation.
// The Transform's local position is derived: each layout sets it to the pivot's place in the parent
// (canvas units), and a move made to it in between (a transform tween) shifts the anchored position.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ComponentType.h"

namespace qe {

class Camera;
class Canvas;

// A rectangle in an element's local units: (x, y) its bottom-left corner relative to the pivot, y up.
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const UIRect&) const = default;
};

class RectTransform : public Component {
    QE_COMPONENT(RectTransform, Component)
  public:
    // Anchors are fractions of the parent's rectangle, (0, 0) its bottom-left. Equal anchors pin the
    // element to one point; apart, they stretch it with the parent (sizeDelta then adds to that span).
    const glm::vec2& anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& a) { anchorMin_ = a; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& a) { anchorMax_ = a; }
    // The point the element is positioned, rotated and scaled about, as a fraction of its own rectangle.
    const glm::vec2& pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& p) { pivot_ = p; }
    // The pivot's offset, in canvas units, from the anchors' reference point (the anchors' span at the
    // pivot).
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const glm::vec2& p) { anchoredPosition_ = p; }
    // The size in canvas units beyond the anchors' span: the whole size when the anchors meet.
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& s) { sizeDelta_ = s; }

    // The rectangle in local units around the pivot, as laid out in the parent now. Outside a canvas
    // the parent counts as a point: the rectangle is sizeDelta alone.
    UIRect rect();
    // Corners in local units, then on the game screen (pixels, y down), then in the world behind the
    // overlay as `camera` shows it; each in the order bottom-left, top-left, top-right, bottom-right.
    // The screen and world forms are false (and leave `out` alone) outside an active canvas.
    void GetLocalCorners(glm::vec2 (&out)[4]);
    bool GetScreenCorners(glm::vec2 (&out)[4]);
    bool GetWorldCorners(glm::vec3 (&out)[4], const Camera* camera);
    // The root canvas this element is laid out in, or null.
    Canvas* canvas() const;

    // One layout step: this element inside `parentRect` (the parent's rectangle in the parent's local
    // units). Gives the element's own rectangle and the matrix from its local units to the parent's.
    struct Placement {
        UIRect rect;
        glm::mat3 toParent{1.0f};
    };
    Placement Place(const UIRect& parentRect);

  private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    // The layout keeps the Transform's local position at the pivot's place in the parent, so transform
    // tweens and world positions see the element where it is drawn. A move made to the Transform
    // since the last layout is taken into the anchored position instead of being overwritten.
    glm::vec2 writtenPosition_{0.0f};
    bool wrotePosition_ = false;
};

}  // namespace qe
