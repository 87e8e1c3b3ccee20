// Sorting of world renderers.
#include "engine/render/Renderer.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Layers.h"

namespace qe {

// The layer is stored by name alone: the ID accessors translate through SortingLayer, and
// sortKey() looks up the layer's value and the world z anew on each call, so a key taken earlier
// does not follow later changes.
QE_REGISTER_COMPONENT(Renderer)

void Renderer::Bind(TypeBuilder<Renderer>& t) {
    t.Field("m_SortingLayerName", &Renderer::sortingLayerName_)
        .Field("m_SortingOrder", &Renderer::sortingOrder_);
}

int Renderer::sortingLayerID() const {
    return SortingLayer::NameToID(sortingLayerName_);
}
void Renderer::SetSortingLayerID(int id) {
    sortingLayerName_ = SortingLayer::IDToName(id);
}

SortKey Renderer::sortKey() const {
    return SortKey{SortingLayer::GetLayerValueFromName(sortingLayerName_), sortingOrder_,
                   transform().position().z};
}

}  // namespace qe
