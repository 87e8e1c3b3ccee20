// A sprite renderer's colour as a tween property.
#include "engine/tween/detail/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/detail/ColorTweenProperty.h"

namespace qe {

Tweener DOColor(SpriteRenderer& sprite, const Color& end, float d) {
    return detail::ColorTween<SpriteRenderer>::Color_(sprite, end, d);
}

Tweener DOFade(SpriteRenderer& sprite, float endAlpha, float d) {
    return detail::ColorTween<SpriteRenderer>::Fade(sprite, endAlpha, d);
}

}  // namespace qe
