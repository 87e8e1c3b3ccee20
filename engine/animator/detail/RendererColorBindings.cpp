// Binds the world renderers that show a colour, so clips can tint and fade them.
#include "engine/animator/detail/ColorBinding.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace qe {
namespace {

[[maybe_unused]] const bool kRenderersBound = [] {
    ColorBinding::Register<SpriteRenderer>(&SpriteRenderer::color, &SpriteRenderer::SetColor);
    ColorBinding::Register<TextRenderer>(&TextRenderer::color, &TextRenderer::SetColor);
    ColorBinding::Register<MeshRenderer>(&MeshRenderer::color, &MeshRenderer::SetColor);
    return true;
}();

}  // namespace
}  // namespace qe
