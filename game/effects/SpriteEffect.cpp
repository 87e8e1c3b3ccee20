// The sprite effects. Durations become step counts at 60 steps per second of requested time,
// whatever the physics rate; only the halo measures real physics time.
#include "game/effects/SpriteEffect.h"

#include <cmath>
#include <utility>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/base/CTagLayerData.h"

using Name = EffectInfo::EFFECT_NAME;

// Runs timed effects on one object, each through a start call, a delay coroutine and a running
// flag. A Play call stores targets and step sizes at once; after the delay DelayEffect sets the
// flag and raises OnPlay; FixedUpdate then calls the step function until it returns true, and
// Finish reports the end. Different kinds can run side by side, but the two sprite fades share
// m_speedFade, and the pulse and the swell share their upper bound, step, starting scale and
// direction, so a later start replaces those values for both.
QE_REGISTER_COMPONENT(SpriteEffect)

void SpriteEffect::Bind(qe::TypeBuilder<SpriteEffect>& t) {
    t.Field("m_gHalo", &SpriteEffect::m_gHalo);
}

namespace {
// The constant exists only so that its initializer runs during static initialization and registers
// the names. The numbers must follow the order of DIR_EFFECT, which counts up from AUTO at 0.
[[maybe_unused]] const bool kNames = [] {
    qe::RegisterEnumNames(typeid(SpriteEffect::DIR_EFFECT), {{"AUTO", 0},
                                                             {"UP", 1},
                                                             {"DOWN", 2},
                                                             {"LEFT", 3},
                                                             {"RIGHT", 4},
                                                             {"UPLEFT", 5},
                                                             {"UPRIGHT", 6},
                                                             {"DOWNLEFT", 7},
                                                             {"DOWNRIGHT", 8}});
    return true;
}();

// Steps for a requested duration; a duration of zero or less finishes in one step instead of
// dividing by zero and never ending.
float StepsFor(float seconds) {
    // Half a second gives 30 steps. At 50 physics steps per second those 30 would take 0.6 seconds
    // of real time.
    return seconds > 0.0f ? seconds * 60.0f : 1.0f;
}

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxDistance) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    // Returning the target itself on the last stretch prevents overshoot, and lets the callers'
    // SamePoint test succeed on the next step. The zero-length test keeps the division below from
    // producing NaN.
    if (len <= maxDistance || len == 0.0f) return to;
    return from + d / len * maxDistance;
}
}  // namespace

void SpriteEffect::Awake() {
    m_isPlayMoveAnimation = m_isMoveAndScale = m_isFadeIn = m_isFadeOut = false;
    m_isSpineFadeOut = m_isElacticity = m_isOneTimesElac = false;
    m_Sprite = gameObject()->GetComponent<qe::SpriteRenderer>();
}

// Looks again while the reference is empty, so a renderer that Awake did not find is still picked
// up later. The result is null when the object has none, and callers check for that.
qe::SpriteRenderer* SpriteEffect::Sprite() {
    if (!m_Sprite) m_Sprite = gameObject()->GetComponent<qe::SpriteRenderer>();
    return m_Sprite.get();
}

bool SpriteEffect::SamePoint(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;  // closer than 0.00001
}

void SpriteEffect::Raise(EffectEvent& event, Name name) {
    EffectInfo info;
    info.name = name;
    event.raise(info);
}

// The one place that ties an effect name to its flag. A new kind needs a case here, or DelayEffect
// logs an error and the effect is never switched on.
const bool* SpriteEffect::RunningFlag(Name name) const {
    switch (name) {
        case Name::HALO:
            return &m_isHalo;
        case Name::MOVE:
            return &m_isPlayMoveAnimation;
        case Name::FADE_IN:
            return &m_isFadeIn;
        case Name::FADE_OUT:
            return &m_isFadeOut;
        case Name::ELACTICITY:
            return &m_isElacticity;
        case Name::MOVE_n_SCALE:
            return &m_isMoveAndScale;
        case Name::ONETIMES_ELAC:
            return &m_isOneTimesElac;
        case Name::SPINE_FADE_OUT:
            return &m_isSpineFadeOut;
    }
    return nullptr;
}

bool* SpriteEffect::RunningFlag(Name name) {
    // as_const selects the const overload; without it this function would call itself without end.
    // Casting const away is sound because this object is not const here.
    return const_cast<bool*>(std::as_const(*this).RunningFlag(name));
}

qe::Routine SpriteEffect::DelayEffect(Name name, float delayTime) {
    co_await qe::Seconds(delayTime);
    // The flag goes up before OnPlay is raised, so a listener that asks IsRunning already gets
    // true.
    if (bool* running = RunningFlag(name))
        *running = true;
    else
        qe::Log::Error("Not declared");
    Raise(OnPlay, name);
}

// The lesson moves on when an effect reports its end, so a start that could never end still
// reports both events, with nothing changed on the object. A run of the same kind ends with it.
qe::Routine SpriteEffect::FinishAtOnce(Name name, float delayTime) {
    co_await qe::Seconds(delayTime);
    // Cleared before both events, so IsRunning is false for listeners, whereas Finish clears its
    // flag only after raising the event.
    if (bool* running = RunningFlag(name)) *running = false;
    Raise(OnPlay, name);
    Raise(OnFinishEffect, name);
}

void SpriteEffect::StartNothing(Name name, float delayTime, const std::string& why) {
    qe::Log::Debug(why + "; it finishes at once");
    // The delay is kept, so the two events come no sooner than OnPlay would have come for a real
    // run.
    StartCoroutine(FinishAtOnce(name, delayTime));
}

bool SpriteEffect::IsRunning(Name name) const {
    const bool* running = RunningFlag(name);
    return running && *running;
}

// ---- starts --------------------------------------------------------------------------------------

void SpriteEffect::PlayChangePosition(DIR_EFFECT direction, glm::vec2 maxRange, int speed, float delayTime,
                                      bool delta) {
    if (speed <= 0) {
        StartNothing(Name::MOVE, delayTime,
                     "a move at speed " + std::to_string(speed) + " would never arrive");
        return;
    }
    if (delta) {
        // With delta set, maxRange is the world position to reach, at z 0, not an offset: Move
        // uses it without adding the starting point.
        m_DeltaposMove = {maxRange.x, maxRange.y, 0.0f};
    } else {
        // Values 5 to 8 are the diagonals, so AUTO never gives a straight move.
        if (direction == DIR_EFFECT::AUTO) direction = static_cast<DIR_EFFECT>(qe::Random::Range(5, 8));
        // A zero range becomes 200 by 200, which makes both random picks below exactly 200. UPLEFT
        // then gives the offset (-200, 200).
        if (maxRange == glm::vec2(0.0f)) maxRange = {200.0f, 200.0f};
        float rx = qe::Random::Range(200.0f, maxRange.x);
        float ry = qe::Random::Range(200.0f, maxRange.y);
        glm::vec2 o;
        switch (direction) {
            case DIR_EFFECT::UP:
                o = {0, ry};
                break;
            case DIR_EFFECT::DOWN:
                o = {0, -ry};
                break;
            case DIR_EFFECT::LEFT:
                o = {-rx, 0};
                break;
            case DIR_EFFECT::RIGHT:
                o = {rx, 0};
                break;
            case DIR_EFFECT::UPLEFT:
                o = {-rx, ry};
                break;
            case DIR_EFFECT::UPRIGHT:
                o = {rx, ry};
                break;
            case DIR_EFFECT::DOWNLEFT:
                o = {-rx, -ry};
                break;
            case DIR_EFFECT::DOWNRIGHT:
                o = {rx, -ry};
                break;
            default:
                o = {rx, ry};
                break;
        }
        m_DeltaposMove = {o.x, o.y, 0.0f};
    }
    // Degrees around z added on every step of the move, not a total, so a longer move also turns
    // further.
    m_RotationMove = {0.0f, 0.0f, static_cast<float>(qe::Random::Range(-60, 60))};
    m_SpeedMove = speed;
    m_isDeltaPos = delta;
    // The offset is measured from where the object stands at this call, not from where it is once
    // the delay is over.
    m_v3FirstPos = transform().position();
    StartCoroutine(DelayEffect(Name::MOVE, delayTime));
}

void SpriteEffect::PlayMoveAndScale(glm::vec3 position, float scale, float time, float delayTime) {
    m_v3PosMnS = position;
    m_fScaleMnS = scale;
    float n = StepsFor(time);
    // Both step sizes come from the position and scale at the time of the call. Moving 120 units
    // while growing from 1 to 1.6 in 2 seconds takes 120 steps of 1 unit and 0.005 scale; a change
    // during the delay would upset that.
    m_fStepPosMnS = glm::distance(transform().position(), position) / n;
    m_fStepScaleMnS = (scale - transform().localScale().x) / n;
    StartCoroutine(DelayEffect(Name::MOVE_n_SCALE, delayTime));
}

void SpriteEffect::PlayFadeIn(int MaxAlpha, float time, float delayTime) {
    qe::SpriteRenderer* s = Sprite();
    m_nMaxAlpha = MaxAlpha;
    // MaxAlpha is on a 0 to 255 scale and the colour on 0 to 1. From alpha 0 to 255 in one second
    // the step is 1/60. The fallback without a sprite only feeds this sum, since FadeIn then ends
    // on its first step.
    float a = s ? s->color().a : 0.0f;
    m_speedFade = (static_cast<float>(MaxAlpha) - a * 255.0f) / 255.0f / StepsFor(time);
    StartCoroutine(DelayEffect(Name::FADE_IN, delayTime));
}

void SpriteEffect::PlayFadeOut(int minAlpha, float time, float delayTime) {
    qe::SpriteRenderer* s = Sprite();
    m_nMinAlpha = minAlpha;
    float a = s ? s->color().a : 1.0f;
    // The step is stored as a positive amount and FadeOut subtracts it: from alpha 1 to 0 in half
    // a second it is 1/30.
    m_speedFade = (a * 255.0f - static_cast<float>(minAlpha)) / 255.0f / StepsFor(time);
    StartCoroutine(DelayEffect(Name::FADE_OUT, delayTime));
}

void SpriteEffect::PlaySpineFadeOut(qe::SkeletonAnimation* skeAnim, int minAlpha, float time,
                                    float delaytime) {
    if (!skeAnim) {
        StartNothing(Name::SPINE_FADE_OUT, delaytime, "a skeleton fade without a skeleton");
        return;
    }
    m_skeAnim = skeAnim;
    m_spineAlpha = minAlpha;
    float a = skeAnim->skeleton().color.a;  // builds the skeleton if it was not yet
    // A step of its own, apart from m_speedFade, lets a skeleton fade run beside a sprite fade at
    // another speed.
    m_speedFadeSpine = (a * 255.0f - static_cast<float>(minAlpha)) / 255.0f / StepsFor(time);
    StartCoroutine(DelayEffect(Name::SPINE_FADE_OUT, delaytime));
}

void SpriteEffect::PlayElacticity(float maxScale, float minScale, float delayTime) {
    // The negated comparison also catches NaN, which compares false with everything. The finite
    // test catches an infinite bound, whose step would be infinite too.
    if (!(maxScale > minScale) || !std::isfinite(maxScale - minScale)) {
        // Bounds that never close in would pulse for ever.
        StartNothing(Name::ELACTICITY, delayTime,
                     "a pulse between " + std::to_string(minScale) + " and " + std::to_string(maxScale) +
                         " would never die down");
        return;
    }
    m_fMaxScalce = maxScale;
    m_fMinScale = minScale;
    m_nRetractiveOrDilate = 1;
    // Each turn pulls a bound in by one such step. Between 0.8 and 1.2 from a scale of 1 the step
    // is 0.04: about five steps up to 1.2, the upper bound drops to 1.16, about ten steps down to
    // 0.8, the lower bound rises to 0.84, and so on.
    m_fElacStep = (maxScale - minScale) / 10.0f;
    m_fFirstScale = transform().localScale().x;
    StartCoroutine(DelayEffect(Name::ELACTICITY, delayTime));
}

void SpriteEffect::PlayOneTimesElac(float maxScale, float /*time: the swell always takes its ten steps*/,
                                    float delayTime) {
    float current = transform().localScale().x;
    // The target must lie above the present x scale, because the swell begins by growing and turns
    // back only once it reaches the target.
    if (!(maxScale > current) || !std::isfinite(maxScale - current)) {
        StartNothing(Name::ONETIMES_ELAC, delayTime,
                     "a swell to " + std::to_string(maxScale) + " from " + std::to_string(current) +
                         " would never come back");
        return;
    }
    m_fMaxScalce = maxScale;
    m_fFirstScale = current;
    m_nRetractiveOrDilate = 1;
    m_fElacStep = (maxScale - current) / 10.0f;
    StartCoroutine(DelayEffect(Name::ONETIMES_ELAC, delayTime));
}

void SpriteEffect::PlayHaloRotate(float eulerAngle, float time, float delayTime, bool endless) {
    m_fCountTimeHalo = 0.0f;
    // Endless is a limit of 99999 seconds of physics time, a little under 28 hours, so Halo needs
    // no separate case for it.
    m_fTimeHalo = endless ? 99999.0f : time;
    if (qe::GameObject* halo = m_gHalo.get()) {
        halo->transform().SetParent(&transform());
        // The halo covers the object it is attached to; on this layer it is meant to stay out of
        // raycasts.
        halo->SetLayer(qe::LayerMask::NameToLayer(CTagLayerData::IGNORE_RAYCAST_LAYER_NAME));
        if (auto* r = halo->GetComponent<qe::SpriteRenderer>()) r->SetSortingOrder(6);
    }
    m_fEulerAngleHalo = eulerAngle;
    StartCoroutine(DelayEffect(Name::HALO, delayTime));
}

// ---- steps ---------------------------------------------------------------------------------------

void SpriteEffect::Finish(Name name, bool& flag) {
    // Listeners run while the flag is still set, so IsRunning answers true for this kind inside
    // OnFinishEffect.
    Raise(OnFinishEffect, name);
    flag = false;
}

void SpriteEffect::FixedUpdate() {
    // The flag is tested first, so a step function runs only while its effect is on. Most steps
    // report the end on the call after their last change, one physics step later.
    if (m_isPlayMoveAnimation && Move(m_DeltaposMove, m_RotationMove, m_SpeedMove))
        Finish(Name::MOVE, m_isPlayMoveAnimation);
    if (m_isFadeIn && FadeIn()) Finish(Name::FADE_IN, m_isFadeIn);
    if (m_isFadeOut && FadeOut()) Finish(Name::FADE_OUT, m_isFadeOut);
    if (m_isSpineFadeOut && SpineFadeOut()) Finish(Name::SPINE_FADE_OUT, m_isSpineFadeOut);
    if (m_isElacticity && Elacticity()) Finish(Name::ELACTICITY, m_isElacticity);
    if (m_isOneTimesElac && OneTimesElac()) Finish(Name::ONETIMES_ELAC, m_isOneTimesElac);
    if (m_isMoveAndScale && MoveAndScale()) Finish(Name::MOVE_n_SCALE, m_isMoveAndScale);
    if (m_isHalo && Halo()) Finish(Name::HALO, m_isHalo);
}

bool SpriteEffect::Move(glm::vec3 DeltaPos, glm::vec3 DeltaRotation, int speed) {
    // Speed is in units per physics step. Over 25 units at speed 10 the object stands at 10, 20
    // and 25 after three calls, and the fourth call reports arrival.
    glm::vec3 target = m_isDeltaPos ? DeltaPos : m_v3FirstPos + DeltaPos;
    glm::vec3 pos = transform().position();
    if (!SamePoint(pos, target)) {
        transform().SetPosition(MoveTowards(pos, target, static_cast<float>(speed)));
        transform().SetLocalRotation(transform().localRotation() *
                                     qe::Transform::FromEulerDegrees(DeltaRotation));
        return false;
    }
    // The arrival point becomes the new base, so calling Move again with the same offset would
    // start another leg from here.
    m_v3FirstPos = pos;
    return true;
}

bool SpriteEffect::MoveAndScale() {
    glm::vec3 pos = transform().position();
    // Position alone decides the end. The scale grows by its fixed step alongside and is not
    // compared with its target; z keeps its scale.
    if (SamePoint(pos, m_v3PosMnS)) return true;
    transform().SetPosition(MoveTowards(pos, m_v3PosMnS, m_fStepPosMnS));
    glm::vec3 s = transform().localScale();
    transform().SetLocalScale({s.x + m_fStepScaleMnS, s.y + m_fStepScaleMnS, s.z});
    return false;
}

bool SpriteEffect::FadeIn() {
    qe::SpriteRenderer* s = Sprite();
    if (!s) return true;
    qe::Color c = s->color();
    // The test comes before the addition, so the last step can leave alpha above the maximum by
    // less than one step. A sprite already at the maximum ends at once, unchanged.
    if (c.a >= static_cast<float>(m_nMaxAlpha) / 255.0f) return true;
    c.a += m_speedFade;
    s->SetColor(c);
    return false;
}

bool SpriteEffect::FadeOut() {
    qe::SpriteRenderer* s = Sprite();
    if (!s) return true;
    qe::Color c = s->color();
    if (c.a <= static_cast<float>(m_nMinAlpha) / 255.0f) return true;
    c.a -= m_speedFade;
    s->SetColor(c);
    return false;
}

bool SpriteEffect::SpineFadeOut() {
    qe::SkeletonAnimation* ske = m_skeAnim.get();
    // A skeleton destroyed mid-fade has nothing left to fade; waiting for it would hold up the
    // object's other effects for good.
    if (!ske) return true;
    // This has to be a reference: the fade writes straight into the skeleton's colour, and a copy
    // would leave it unchanged.
    qe::Color& c = ske->skeleton().color;
    float target = static_cast<float>(m_spineAlpha) / 255.0f;
    if (c.a <= target) {
        // The last subtraction may land below the target, so alpha is set to it exactly.
        c.a = target;
        return true;
    }
    c.a -= m_speedFadeSpine;
    return false;
}

bool SpriteEffect::Elacticity() {
    glm::vec3 s = transform().localScale();
    // The pulse ends once both bounds have closed in on the starting scale. A bound that began on
    // the far side of it counts as closed and is not moved.
    if (m_fMaxScalce <= m_fFirstScale && m_fMinScale >= m_fFirstScale) return true;
    // The direction test makes each arrival at a bound count once. After the turn at 1.2 the next
    // scale, 1.16, still touches the lowered bound, but the pulse is now shrinking and the bound
    // stays put.
    if (s.x >= m_fMaxScalce && m_nRetractiveOrDilate == 1) {
        m_nRetractiveOrDilate = -1;
        if (m_fMaxScalce > m_fFirstScale) m_fMaxScalce -= m_fElacStep;
    }
    if (s.x <= m_fMinScale && m_nRetractiveOrDilate == -1) {
        m_nRetractiveOrDilate = 1;
        if (m_fMinScale < m_fFirstScale) m_fMinScale += m_fElacStep;
    }
    float d = m_fElacStep * static_cast<float>(m_nRetractiveOrDilate);
    transform().SetLocalScale({s.x + d, s.y + d, s.z});
    return false;
}

bool SpriteEffect::OneTimesElac() {
    glm::vec3 s = transform().localScale();
    if (s.x <= m_fFirstScale && m_nRetractiveOrDilate == -1) {
        // Sets the starting x scale on all three axes, which removes the drift of the repeated
        // additions.
        transform().SetLocalScale(glm::vec3(m_fFirstScale));
        return true;
    }
    if (s.x >= m_fMaxScalce && m_nRetractiveOrDilate == 1) {
        m_nRetractiveOrDilate = -1;
        // The way back is twice as fast. From 1 to 1.5 the step is 0.05 for about ten steps up,
        // then 0.1 for about five down.
        m_fElacStep *= 2.0f;
    }
    float d = m_fElacStep * static_cast<float>(m_nRetractiveOrDilate);
    transform().SetLocalScale({s.x + d, s.y + d, s.z});
    return false;
}

bool SpriteEffect::Halo() {
    qe::GameObject* halo = m_gHalo.get();
    if (!halo) {
        qe::Log::Error("Missing halo object");
        // Ending here means a missing halo is logged once per run rather than on every physics
        // step.
        return true;
    }
    if (m_fCountTimeHalo >= m_fTimeHalo) return true;
    // Switched on by the step and not by PlayHaloRotate, so the start call does not show the halo
    // before its delay is over.
    halo->SetActive(true);
    qe::Transform& t = halo->transform();
    // The angle is added per physics step: 3 degrees at 50 steps per second turns the halo 150
    // degrees a second.
    t.SetLocalRotation(t.localRotation() * qe::Transform::FromEulerDegrees({0.0f, 0.0f, m_fEulerAngleHalo}));
    m_fCountTimeHalo += qe::Time::fixedDeltaTime();
    return false;
}
