// Tween shortcuts for the colour and alpha of sprites. The sprite renderer is the target: the tween
// ends silently when it is destroyed, and DOTween::Kill(renderer) ends it.
#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweener.h"

namespace qe {

class SpriteRenderer;

Tweener DOColor(SpriteRenderer& sprite, const Color& endValue, float durationSeconds);
// Alpha only: the colour itself stays free for other tweens or code to change meanwhile.
Tweener DOFade(SpriteRenderer& sprite, float endAlpha, float durationSeconds);

}  // namespace qe
