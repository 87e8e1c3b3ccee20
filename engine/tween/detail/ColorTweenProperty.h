// The colour of any component with color()/SetColor(Color) as a tween property, and its alpha alone.
// The component is the tween's owner: the tween ends silently when it is destroyed.
#pragma once

#include "engine/core/Color.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenRecord.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe::detail {

template <class T>
struct ColorTween {
    static glm::vec4 Read(Object* o) {
        const Color& c = static_cast<T*>(o)->color();
        return {c.r, c.g, c.b, c.a};
    }
    static void WriteColor(Object* o, const glm::vec4& v) {
        static_cast<T*>(o)->SetColor(Color(v.r, v.g, v.b, v.a));
    }
    static void WriteAlpha(Object* o, const glm::vec4& v) {
        T* t = static_cast<T*>(o);
        t->SetColor(t->color().WithAlpha(v.a));
    }
    static Tweener Start(T& target, bool alphaOnly, const glm::vec4& end, float durationSeconds) {
        static constexpr TweenProperty kColor{Read, WriteColor, nullptr};
        static constexpr TweenProperty kAlpha{Read, WriteAlpha, nullptr};
        TweenSystem* s = TweenSystem::ForStart();
        return s ? s->StartProperty(&target, alphaOnly ? kAlpha : kColor, end, durationSeconds) : Tweener{};
    }
    static Tweener Color_(T& target, const Color& end, float d) {
        return Start(target, false, {end.r, end.g, end.b, end.a}, d);
    }
    static Tweener Fade(T& target, float endAlpha, float d) {
        return Start(target, true, {0, 0, 0, endAlpha}, d);
    }
};

}  // namespace qe::detail
