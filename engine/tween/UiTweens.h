// Tween shortcuts for the overlay UI: the colour and alpha of images and texts, and the alpha of a
// canvas group (which fades a whole panel). The component is the target of the tween.
#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweener.h"

namespace qe {

class Graphic;
class CanvasGroup;

Tweener DOColor(Graphic& graphic, const Color& endValue, float durationSeconds);
Tweener DOFade(Graphic& graphic, float endAlpha, float durationSeconds);
Tweener DOFade(CanvasGroup& group, float endAlpha, float durationSeconds);

}  // namespace qe
