// UI colours and group alpha as tween properties.
#include "engine/tween/UiTweens.h"

#include "engine/tween/detail/ColorTweenProperty.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe {

namespace {
// A canvas group has an alpha and no colour: seen as white with that alpha.
struct GroupAlpha {
    static glm::vec4 Read(Object* o) { return {1, 1, 1, static_cast<CanvasGroup*>(o)->alpha()}; }
    static void Write(Object* o, const glm::vec4& v) { static_cast<CanvasGroup*>(o)->SetAlpha(v.a); }
};
}  // namespace

Tweener DOColor(Graphic& graphic, const Color& end, float d) {
    return detail::ColorTween<Graphic>::Color_(graphic, end, d);
}
Tweener DOFade(Graphic& graphic, float endAlpha, float d) {
    return detail::ColorTween<Graphic>::Fade(graphic, endAlpha, d);
}

Tweener DOFade(CanvasGroup& group, float endAlpha, float d) {
    static constexpr TweenProperty kAlpha{GroupAlpha::Read, GroupAlpha::Write, nullptr};
    TweenSystem* s = TweenSystem::ForStart();
    return s ? s->StartProperty(&group, kAlpha, {1, 1, 1, endAlpha}, d) : Tweener{};
}

}  // namespace qe
