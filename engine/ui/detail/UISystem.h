// Runs the overlay UI: draws the root canvases after the world (by sort order, each in hierarchy
// order) and answers the event system's hit test, so UI elements take the pointer before world
// colliders and block them. Add it to the engine next to the render and input systems; it hooks
// itself into both as soon as they are there.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/detail/System.h"
#include "engine/skeleton/detail/SkeletonMesh.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

class Canvas;
class Engine;
class RenderContext;
class SkeletonGraphic;

class UISystem : public System {
  public:
    static UISystem* Current();

    void OnAttach(Engine& engine) override;
    void BeginFrame() override;

    // The root canvases to draw, back to front: sort order, then hierarchy order.
    std::vector<Canvas*> CanvasesBackToFront() const;
    // Draws every root canvas (the render system's overlay hook calls this). Graphics draw
    // themselves; a SkeletonGraphic is drawn here with its origin at its element's pivot, one
    // skeleton unit to a canvas unit, as many meshes as its textures need.
    void Draw(RenderContext& context);
    // The object of the front-most graphic under the screen point that takes the pointer: enabled,
    // on an active object, a raycast target, and no canvas group above it letting the pointer
    // through. Null when the point is over no such graphic. Skeletons are not hit: they have no
    // raycast setting, and a story animation must not swallow taps meant for what lies behind it.
    GameObject* Raycast(const glm::vec2& screen) const;

    // Graphics drawn in the last frame, for checks and benchmarks.
    int lastGraphicCount() const { return lastGraphicCount_; }

  private:
    void Hook();
    void DrawNode(RenderContext& context, const UINode& node, float canvasScale);
    void DrawSkeleton(RenderContext& context, const UINode& node, const Color& tint,
                      SkeletonGraphic& skeleton);
    GameObject* RaycastNode(const UINode& node, const glm::vec2& screen) const;

    Engine* engine_ = nullptr;
    bool renderHooked_ = false;
    bool eventsHooked_ = false;
    int lastGraphicCount_ = 0;
    SkeletonMesh skeletonMesh_;  // reused by every skeleton, so steady frames allocate nothing
};

}  // namespace qe
