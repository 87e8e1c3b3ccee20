// Canvas group data; the layout pass applies it to the subtree.
#include "engine/ui/detail/CanvasGroup.h"

#include "engine/assets/TypeRegistry.h"

namespace qe {

QE_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Bind(TypeBuilder<CanvasGroup>& t) {
    t.Field("m_Alpha", &CanvasGroup::alpha_)
        .Field("m_Interactable", &CanvasGroup::interactable_)
        .Field("m_BlocksRaycasts", &CanvasGroup::blocksRaycasts_);
}

}  // namespace qe
