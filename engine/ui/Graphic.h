// Base of what a canvas draws (images, texts, lines and graphics of other modules): a colour,
// whether it takes pointer hits, and the two calls the canvas makes at the object's place in the
// hierarchy.
//
// Anything that derives from Graphic and implements Draw is drawn inside its canvas, in front of
// earlier siblings and behind later ones, through the CanvasDrawContext it is handed (which takes
// any number of meshes and textures). SkeletonGraphic, which keeps out of the UI's types, is drawn
// by the UI system through its own mesh hook instead.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

class CanvasDrawContext;
class CanvasRenderer;
class Canvas;
class RectTransform;

class Graphic : public Component {
    QE_COMPONENT(Graphic, Component)
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // Off: the pointer ignores this graphic (it still draws). A fully transparent graphic that is a
    // raycast target still catches the pointer, which is how invisible blockers work.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The object's canvas renderer, added on first use.
    CanvasRenderer* canvasRenderer();
    // The object's layout rectangle, or null when it has none (it then fills its parent).
    RectTransform* rectTransform() const;
    // The root canvas this graphic is drawn in, or null.
    Canvas* canvas() const;

    // Draws the graphic; called once per frame while it is enabled on an active object in a canvas.
    virtual void Draw(CanvasDrawContext& context) = 0;
    // Whether the screen point (game-screen pixels, y down) hits the graphic laid out at `node`.
    // By default: inside its rectangle.
    virtual bool Raycast(const glm::vec2& screen, const UINode& node) const;

  protected:
    // The screen point in the node's local units; false when the node is flattened to nothing.
    static bool ToLocal(const glm::vec2& screen, const UINode& node, glm::vec2& local);

    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace qe
