// Binds the overlay UI's colours, so clips can tint and fade images, texts and whole panels.
#include "engine/animator/detail/ColorBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe {
namespace {

[[maybe_unused]] const bool kUiBound = [] {
    ColorBinding::Register<Graphic>(&Graphic::color, &Graphic::SetColor);
    ColorBinding::RegisterAlpha<CanvasGroup>(&CanvasGroup::alpha, &CanvasGroup::SetAlpha);
    return true;
}();

}  // namespace
}  // namespace qe
