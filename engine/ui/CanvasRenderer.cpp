// The canvas renderer keeps runtime state only, so its binding table is empty.
#include "engine/ui/CanvasRenderer.h"

#include "engine/assets/TypeRegistry.h"

namespace qe {

QE_REGISTER_COMPONENT(CanvasRenderer)

void CanvasRenderer::Bind(TypeBuilder<CanvasRenderer>&) {}

}  // namespace qe
