// Transform properties as tween properties: each reads and writes one value of the owning game
// object's transform, found again through its handle on every step.
#include "engine/tween/Shortcuts.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/detail/TweenPath.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe {

namespace {

// Pairs functions that read and write one transform value into TweenProperty constants, and hands
// them to the tween system with the transform's game object as owner. That owner is why the
// functions may cast the Object they receive back to GameObject. Moves, scales and rotations go
// through Start; shakes and punches first build waypoints in a shared scratch path and go through
// StartPath. Values travel as vec4, with w unused here and axes that do not matter filled with
// zero. When there is no tween system to start on, the caller gets an empty Tweener, whose calls
// do nothing.
Transform& TransformOf(Object* owner) {
    return static_cast<GameObject*>(owner)->transform();
}

glm::vec4 ReadPosition(Object* o) {
    return glm::vec4(TransformOf(o).position(), 0.0f);
}
void WritePosition(Object* o, const glm::vec4& v) {
    TransformOf(o).SetPosition(glm::vec3(v));
}
// Fetches the position afresh on every write and replaces x alone, so y and z keep whatever was
// set since the last step; v.y and v.z are ignored.
void WritePositionX(Object* o, const glm::vec4& v) {
    glm::vec3 p = TransformOf(o).position();
    p.x = v.x;
    TransformOf(o).SetPosition(p);
}
void WritePositionY(Object* o, const glm::vec4& v) {
    glm::vec3 p = TransformOf(o).position();
    p.y = v.y;
    TransformOf(o).SetPosition(p);
}

glm::vec4 ReadLocalPosition(Object* o) {
    return glm::vec4(TransformOf(o).localPosition(), 0.0f);
}
void WriteLocalPosition(Object* o, const glm::vec4& v) {
    TransformOf(o).SetLocalPosition(glm::vec3(v));
}
// Same read, change, write back as for the world position, but in the parent's space: only v.x is
// taken from the tween.
void WriteLocalPositionX(Object* o, const glm::vec4& v) {
    glm::vec3 p = TransformOf(o).localPosition();
    p.x = v.x;
    TransformOf(o).SetLocalPosition(p);
}
void WriteLocalPositionY(Object* o, const glm::vec4& v) {
    glm::vec3 p = TransformOf(o).localPosition();
    p.y = v.y;
    TransformOf(o).SetLocalPosition(p);
}

glm::vec4 ReadLocalScale(Object* o) {
    return glm::vec4(TransformOf(o).localScale(), 0.0f);
}
void WriteLocalScale(Object* o, const glm::vec4& v) {
    TransformOf(o).SetLocalScale(glm::vec3(v));
}

glm::vec4 ReadEuler(Object* o) {
    return glm::vec4(TransformOf(o).eulerAngles(), 0.0f);
}
void WriteEuler(Object* o, const glm::vec4& v) {
    TransformOf(o).SetEulerAngles(glm::vec3(v));
}
glm::vec4 ReadLocalEuler(Object* o) {
    return glm::vec4(TransformOf(o).localEulerAngles(), 0.0f);
}
void WriteLocalEuler(Object* o, const glm::vec4& v) {
    TransformOf(o).SetLocalEulerAngles(glm::vec3(v));
}

// Each axis turns by the smaller of the two ways round.
glm::vec4 ShortestTurn(const glm::vec4& start, const glm::vec4& end) {
    glm::vec4 out = end;
    for (int a = 0; a < 3; ++a) {
        // From 350 to 10 the difference is -340, which becomes 20, so the turn runs from 350 to
        // 370 instead of back through 180. A difference of 720 becomes 0 and that axis does not
        // turn.
        float change = std::remainder(end[a] - start[a], 360.0f);  // in [-180, 180]
        // The result may lie outside [0, 360); wrapping it into that range would bring back the
        // long way round.
        out[a] = start[a] + change;
    }
    out.w = 0.0f;
    return out;
}

// The one-axis properties share the full read with the whole-vector one and differ only in the
// write, which drops the axes they do not own.
constexpr TweenProperty kPosition{ReadPosition, WritePosition};
constexpr TweenProperty kPositionX{ReadPosition, WritePositionX};
constexpr TweenProperty kPositionY{ReadPosition, WritePositionY};
constexpr TweenProperty kLocalPosition{ReadLocalPosition, WriteLocalPosition};
constexpr TweenProperty kLocalPositionX{ReadLocalPosition, WriteLocalPositionX};
constexpr TweenProperty kLocalPositionY{ReadLocalPosition, WriteLocalPositionY};
constexpr TweenProperty kLocalScale{ReadLocalScale, WriteLocalScale};
// The third function turns the requested end into the one the tween runs to. The Beyond360
// properties leave it out, so their end angles are used as given.
constexpr TweenProperty kEulerFast{ReadEuler, WriteEuler, ShortestTurn};
constexpr TweenProperty kEulerBeyond360{ReadEuler, WriteEuler};
constexpr TweenProperty kLocalEulerFast{ReadLocalEuler, WriteLocalEuler, ShortestTurn};
constexpr TweenProperty kLocalEulerBeyond360{ReadLocalEuler, WriteLocalEuler};

// Snapping is set through the returned handle, once the tween exists.
Tweener Start(Transform& t, const TweenProperty& property, const glm::vec4& end, float durationSeconds,
              bool snapping = false) {
    TweenSystem* s = TweenSystem::ForStart();
    if (!s) return {};
    Tweener tween = s->StartProperty(t.gameObject(), property, end, durationSeconds);
    return snapping ? tween.SetSnapping(true) : tween;
}

// Scratch for building waypoints; the record copies them into buffers it keeps, so a shake started
// after warm-up allocates nothing.
TweenPath& Scratch() {
    // One path serves both shakes and the punch, so a built path has to be handed to StartPath
    // before the next build reuses it.
    static TweenPath path;
    return path;
}

Tweener StartPath(Transform& t, const TweenProperty& property, const TweenPath& path, float durationSeconds) {
    TweenSystem* s = TweenSystem::ForStart();
    if (!s) return {};
    return s->StartPath(t.gameObject(), property, path.offsets, path.ends, durationSeconds);
}

}  // namespace

Tweener DOMove(Transform& t, const glm::vec3& end, float d, bool snapping) {
    return Start(t, kPosition, glm::vec4(end, 0.0f), d, snapping);
}
Tweener DOLocalMove(Transform& t, const glm::vec3& end, float d, bool snapping) {
    return Start(t, kLocalPosition, glm::vec4(end, 0.0f), d, snapping);
}
// The zeros for y and z are only filler: WritePositionX ignores them, so the object does not move
// to y = 0.
Tweener DOMoveX(Transform& t, float end, float d, bool snapping) {
    return Start(t, kPositionX, glm::vec4(end, 0, 0, 0), d, snapping);
}
Tweener DOMoveY(Transform& t, float end, float d, bool snapping) {
    return Start(t, kPositionY, glm::vec4(0, end, 0, 0), d, snapping);
}
Tweener DOLocalMoveX(Transform& t, float end, float d, bool snapping) {
    return Start(t, kLocalPositionX, glm::vec4(end, 0, 0, 0), d, snapping);
}
Tweener DOLocalMoveY(Transform& t, float end, float d, bool snapping) {
    return Start(t, kLocalPositionY, glm::vec4(0, end, 0, 0), d, snapping);
}

Tweener DOScale(Transform& t, const glm::vec3& end, float d) {
    return Start(t, kLocalScale, glm::vec4(end, 0.0f), d);
}
Tweener DOScale(Transform& t, float end, float d) {
    return DOScale(t, glm::vec3(end), d);
}

// From 0 to 270 degrees, Fast ends at -90 after a quarter turn backwards, while FastBeyond360
// turns the full 270 forwards.
Tweener DORotate(Transform& t, const glm::vec3& end, float d, RotateMode mode) {
    return Start(t, mode == RotateMode::Fast ? kEulerFast : kEulerBeyond360, glm::vec4(end, 0.0f), d);
}
Tweener DOLocalRotate(Transform& t, const glm::vec3& end, float d, RotateMode mode) {
    return Start(t, mode == RotateMode::Fast ? kLocalEulerFast : kLocalEulerBeyond360, glm::vec4(end, 0.0f),
                 d);
}

// The engine is checked before the path is built because the shake draws on its random generator.
// The one strength is copied to all three axes, and the false passed after it marks it as uniform.
Tweener DOShakeRotation(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    if (!Engine::CurrentOrNull()) return {};
    TweenPath& path = Scratch();
    path.BuildShake(Engine::Current().random(), d, glm::vec3(strength), false, vibrato, randomness, fadeOut);
    return StartPath(t, kLocalEulerBeyond360, path, d);
}

// Passes true where the uniform overload passes false, telling BuildShake that the strength was
// given per axis. The waypoints use the property without ShortestTurn, so the swings are not
// rerouted.
Tweener DOShakeRotation(Transform& t, float d, const glm::vec3& strength, int vibrato, float randomness,
                        bool fadeOut) {
    if (!Engine::CurrentOrNull()) return {};
    TweenPath& path = Scratch();
    path.BuildShake(Engine::Current().random(), d, strength, true, vibrato, randomness, fadeOut);
    return StartPath(t, kLocalEulerBeyond360, path, d);
}

// Needs no engine check before building, since a punch takes no random numbers. If no tween could
// be started, SetSnapping on the empty handle is harmless.
Tweener DOPunchPosition(Transform& t, const glm::vec3& punch, float d, int vibrato, float elasticity,
                        bool snapping) {
    TweenPath& path = Scratch();
    path.BuildPunch(punch, d, vibrato, elasticity);
    Tweener tween = StartPath(t, kLocalPosition, path, d);
    return snapping ? tween.SetSnapping(true) : tween;
}

// The number travels in x of the vec4, so `set` should read v.x; the other components carry
// nothing.
Tweener StartVirtualFloat(float from, float to, float d, std::function<void(const glm::vec4&)> set) {
    TweenSystem* s = TweenSystem::ForStart();
    return s ? s->StartValue(glm::vec4(from, 0, 0, 0), glm::vec4(to, 0, 0, 0), d, std::move(set)) : Tweener{};
}

// Matches on the game object, the same owner that Start and StartPath pass on. Without a current
// system there is nothing to end and the count is 0.
int DOKill(Transform& t, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->Kill(t.gameObject(), complete) : 0;
}

}  // namespace qe
