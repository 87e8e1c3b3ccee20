// Base of everything drawn in the world: sorting layer and order decide what is in front.
// Sorting layers from back to front: BG, Default, Item, Item2, Piece_Idle, Piece_Pickup, UI.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/ComponentType.h"

namespace qe {

class RenderContext;

// What decides draw order and hit order: layer, then order, then depth (nearer the camera wins).
struct SortKey {
    int layerValue = 0;
    int order = 0;
    float depth = 0.0f;  // world z; smaller z is nearer the viewer
    // True when this is drawn after (in front of) `other`.
    bool InFrontOf(const SortKey& other) const {
        if (layerValue != other.layerValue) return layerValue > other.layerValue;
        if (order != other.order) return order > other.order;
        return depth < other.depth;
    }
};

class Renderer : public Component {
    QE_COMPONENT(Renderer, Component)
  public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name) { sortingLayerName_ = name; }
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    SortKey sortKey() const;

    // World bounds of what is drawn.
    virtual Bounds bounds() const { return Bounds{transform().position(), glm::vec3(0.0f)}; }
    // Draws into the current frame; called by the render system in sorted order.
    virtual void Draw(RenderContext&) {}

  protected:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace qe
