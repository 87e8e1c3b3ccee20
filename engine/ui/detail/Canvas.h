// The root of an overlay UI tree: lays its elements out on a canvas scaled from a reference
// resolution to the game screen, and is drawn after the world, canvases by sort order.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ComponentType.h"

namespace qe {

// How the reference resolution is fitted to a screen of another shape.
//   Expand: the whole reference stays on screen; the canvas grows along the screen's longer side.
//   Shrink: the reference fills the screen; its overhang along one side is off screen.
//   MatchWidthOrHeight: scales by the width (match 0), the height (1) or a blend between them.
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class Canvas : public Component {
    QE_COMPONENT(Canvas, Component)
  public:
    // Canvases with a higher order are drawn later, in front; equal orders follow the hierarchy.
    // Only a root canvas (one with no canvas above it) sorts; a canvas inside another is drawn as
    // part of the outer one, at its place in the hierarchy.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const glm::vec2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const glm::vec2& r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }

    // Screen pixels per canvas unit on a screen of `screen` pixels, and on the engine's screen now.
    float ScaleFactorFor(const glm::vec2& screen) const;
    float scaleFactor() const;
    // The canvas in canvas units (the screen divided by the scale factor).
    glm::vec2 SizeFor(const glm::vec2& screen) const;
    // True when no canvas sits above this one.
    bool isRootCanvas() const;
    // The farthest canvas above or on `object`: the one that lays it out. Null outside any canvas.
    static Canvas* RootOf(GameObject& object);

    void OnEnable() override;
    void OnDisable() override;

    // The canvases enabled on active objects, in the order they were enabled.
    static std::vector<Canvas*> Enabled();

  private:
    int sortingOrder_ = 0;
    glm::vec2 referenceResolution_{2048.0f, 1536.0f};
    // Expand keeps a layout made for the 4:3 reference whole on wide and tall screens alike:
    // nothing falls off the edges, and elements anchored to an edge follow that edge.
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::Expand;
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace qe
