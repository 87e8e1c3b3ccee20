// The entry points game code tweens through: a value between a getter and a setter, and ending the
// tweens of a target. They work on the current engine's TweenSystem.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe {

class Object;

class DOTween {
  public:
    // Tweens from the getter's value (read when the delay is over) to `endValue` through `setter`, for
    // floats, vec2, vec3 and colours. The setter is kept as given and called inline while the tween
    // runs; the getter (small lambdas, up to two pointers or handles, need no allocation) is read once.
    // They should not outlive what they capture: give the tween a target (Tweener::SetTarget) so it
    // ends when that object is destroyed.
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<float, Getter&> && std::is_invocable_v<Setter&, float>
    static Tweener To(Getter getter, Setter setter, float endValue, float durationSeconds) {
        TweenSystem* s = TweenSystem::ForStart();
        if (!s) return {};
        return s->StartCustomWith<TweenValueKind::Float>(
            [g = std::move(getter)]() mutable { return glm::vec4(static_cast<float>(g()), 0, 0, 0); },
            std::move(setter), glm::vec4(endValue, 0, 0, 0), durationSeconds);
    }
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<glm::vec2, Getter&> && std::is_invocable_v<Setter&, glm::vec2>
    static Tweener To(Getter getter, Setter setter, const glm::vec2& endValue, float durationSeconds) {
        return StartVec([g = std::move(getter)]() mutable { return glm::vec4(glm::vec2(g()), 0, 0); },
                        [s = std::move(setter)](const glm::vec4& v) mutable { s(glm::vec2(v)); },
                        glm::vec4(endValue, 0, 0), durationSeconds);
    }
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<glm::vec3, Getter&> && std::is_invocable_v<Setter&, glm::vec3>
    static Tweener To(Getter getter, Setter setter, const glm::vec3& endValue, float durationSeconds) {
        return StartVec([g = std::move(getter)]() mutable { return glm::vec4(glm::vec3(g()), 0); },
                        [s = std::move(setter)](const glm::vec4& v) mutable { s(glm::vec3(v)); },
                        glm::vec4(endValue, 0), durationSeconds);
    }
    template <class Getter, class Setter>
    requires std::is_invocable_r_v<Color, Getter&> && std::is_invocable_v<Setter&, Color>
    static Tweener To(Getter getter, Setter setter, const Color& endValue, float durationSeconds) {
        return StartVec(
            [g = std::move(getter)]() mutable {
                Color c = g();
                return glm::vec4(c.r, c.g, c.b, c.a);
            },
            [s = std::move(setter)](const glm::vec4& v) mutable { s(Color(v.r, v.g, v.b, v.a)); },
            glm::vec4(endValue.r, endValue.g, endValue.b, endValue.a), durationSeconds);
    }

    // End every tween whose target is `target` (or every tween), completing them first when asked.
    // Each returns how many tweens it ended.
    static int Kill(Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);

  private:
    template <class Getter, class Writer>
    static Tweener StartVec(Getter getter, Writer writer, const glm::vec4& endValue, float durationSeconds) {
        TweenSystem* s = TweenSystem::ForStart();
        if (!s) return {};
        return s->StartCustomWith<TweenValueKind::Vec4>(std::move(getter), std::move(writer), endValue,
                                                        durationSeconds);
    }
};

}  // namespace qe
