// Tween shortcuts for transforms (moves, scale, rotation, shake, punch) and plain values. A transform
// tween's target is the transform's game object: it ends silently when that object is destroyed, and
// DOTween::Kill(gameObject) ends it.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <type_traits>

#include "engine/tween/Tweener.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe {

class Transform;

// Fast turns the short way round on every axis (never more than 180 degrees); FastBeyond360 goes
// from the start angles to the end angles as given, whole turns included.
enum class RotateMode { Fast, FastBeyond360 };

Tweener DOMove(Transform& transform, const glm::vec3& endValue, float durationSeconds, bool snapping = false);
Tweener DOLocalMove(Transform& transform, const glm::vec3& endValue, float durationSeconds,
                    bool snapping = false);
// One axis only; the others stay free for other tweens or code to change meanwhile.
Tweener DOMoveX(Transform& transform, float endValue, float durationSeconds, bool snapping = false);
Tweener DOMoveY(Transform& transform, float endValue, float durationSeconds, bool snapping = false);
Tweener DOLocalMoveX(Transform& transform, float endValue, float durationSeconds, bool snapping = false);
Tweener DOLocalMoveY(Transform& transform, float endValue, float durationSeconds, bool snapping = false);

// Local scale.
Tweener DOScale(Transform& transform, const glm::vec3& endValue, float durationSeconds);
Tweener DOScale(Transform& transform, float endValue, float durationSeconds);

// Euler angles in degrees, world and local.
Tweener DORotate(Transform& transform, const glm::vec3& endDegrees, float durationSeconds,
                 RotateMode mode = RotateMode::Fast);
Tweener DOLocalRotate(Transform& transform, const glm::vec3& endDegrees, float durationSeconds,
                      RotateMode mode = RotateMode::Fast);

// Shakes the local rotation and ends on the rotation it started from. `strength` is in degrees;
// `vibrato` is swings per second; `randomness` (0 to 180 degrees) how far each swing strays from
// straight back; `fadeOut` shrinks and slows the swings towards the end. A uniform strength shakes
// all three axes; a per-axis one only the axes it names (a flat wobble is {0, 0, degrees}).
Tweener DOShakeRotation(Transform& transform, float durationSeconds, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool fadeOut = true);
Tweener DOShakeRotation(Transform& transform, float durationSeconds, const glm::vec3& strength,
                        int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// Punches the local position out by `punch` and springs it back to where it started, `vibrato` swings
// a second; `elasticity` (0 to 1) is how far it overshoots the start on the way back.
Tweener DOPunchPosition(Transform& transform, const glm::vec3& punch, float durationSeconds, int vibrato = 10,
                        float elasticity = 1.0f, bool snapping = false);

Tweener StartVirtualFloat(float from, float to, float durationSeconds,
                          std::function<void(const glm::vec4&)> set);

// A virtual value: hands the value between `from` and `to` to `onValue` every frame. It has no target;
// give it one with SetTarget if `onValue` touches an object that may be destroyed first.
template <class OnValue>
requires std::is_invocable_v<OnValue&, float> Tweener DOFloat(float from, float to, float durationSeconds,
                                                              OnValue onValue) {
    TweenSystem* s = TweenSystem::ForStart();
    if (!s) return {};
    return s->StartValueWith<TweenValueKind::Float>(glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0),
                                                    durationSeconds, std::move(onValue));
}

// Ends the tweens of the transform's game object; returns how many.
int DOKill(Transform& transform, bool complete = false);

}  // namespace qe
