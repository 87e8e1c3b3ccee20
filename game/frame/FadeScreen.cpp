// The fade screen's steps: the alpha is set, then the routine waits one step.
#include "game/frame/FadeScreen.h"

#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/base/CTagLayerData.h"
#include "game/base/Singleton.h"

// Steps a huge sprite's alpha from coroutines, one fade per object. Each public fade call goes
// through BeginFade, which claims the object and settles the peak alpha, and then starts its
// routine. The routine sets the alpha step by step and ends in Finish, which tells the listeners
// and, unless FadeOut was asked to keep the object, destroys it. OnDestroy drops the registration,
// so the next _Instance call can build a fresh screen.
QE_REGISTER_COMPONENT(FadeScreen)

void FadeScreen::Bind(qe::TypeBuilder<FadeScreen>&) {}

FadeScreen* FadeScreen::_Instance() {
    if (auto* f = RegisteredInstance<FadeScreen>()) return f;
    return CreateSingletonObject<FadeScreen>("FadeScreen");
}

qe::SpriteRenderer* FadeScreen::sprite() const {
    return m_sprite.get();
}

void FadeScreen::Awake() {
    RegisterInstance(this);  // a newer fade screen takes the registration
    transform().SetLocalScale({10000.0f, 10000.0f, 1.0f});
    qe::SpriteRenderer* r = gameObject()->GetComponent<qe::SpriteRenderer>();
    if (!r) r = gameObject()->AddComponent<qe::SpriteRenderer>();
    m_sprite = r;
    if (auto s = qe::Resources::Load<qe::Sprite>("FadeScreen")) r->SetSprite(s);
    r->SetSortingLayerName(CTagLayerData::UI_SORTING_LAYER);
    m_isPlaying = false;
}

void FadeScreen::OnDestroy() {
    m_sprite.reset();
    OnFinish.clear();
    ClearInstance(this);
}

// m_isPlaying stays set after the fade ends, so a second request on the same object is dropped,
// and its caller gets no OnFinish of its own. A blurIndex of zero means the default peak, 150 of
// 255.
bool FadeScreen::BeginFade(float blurIndex) {
    if (m_isPlaying) return false;
    m_isPlaying = true;
    m_fBlurIndex = blurIndex == 0.0f ? _default_blur_index_ : blurIndex;
    return true;
}

void FadeScreen::SetAlpha(float alpha255) {
    if (auto* r = m_sprite.get()) r->SetColor(qe::Color(1, 1, 1, alpha255 / 255.0f));
}

// Listeners run before the object is destroyed, because OnDestroy clears OnFinish.
void FadeScreen::Finish(bool destroy) {
    if (!OnFinish.empty()) OnFinish.raise();
    if (destroy) Destroy();
}

// With destroy false the cover stays at its last alpha and refuses further fades until Destroy is
// called.
void FadeScreen::FadeOut(float blurIndex, float time, bool destroy) {
    if (!BeginFade(blurIndex)) return;
    SetAlpha(0.0f);
    StartCoroutine(FadeOutRoutine(time, destroy));
}

void FadeScreen::FadeIn(float blurIndex, float time) {
    if (!BeginFade(blurIndex)) return;
    StartCoroutine(FadeInRoutine(time));
}

void FadeScreen::FadeOutAndIn(float blurIndex, float time, bool /*destroy: always destroys*/) {
    if (!BeginFade(blurIndex)) return;
    SetAlpha(0.0f);
    StartCoroutine(FadeOutAndInRoutine(time));
}

void FadeScreen::EnableGO(bool enable) {
    gameObject()->SetActive(enable);
}
void FadeScreen::Destroy() {
    // The qe:: is needed: the plain name would find this method, which takes no argument.
    qe::Destroy(gameObject());
}

// Step sizes come from the unrounded quotient, so a time that is not a whole number of steps stops short.
// The quotients are taken in single precision, as the game's timings were tuned with: 1.8 s over
// 0.04 s steps is 45 steps, not 44.
qe::Routine FadeScreen::FadeOutRoutine(float time, bool destroy) {
    float q = time / static_cast<float>(kStepSeconds);
    int n = static_cast<int>(std::floor(q));
    // For 1 s and a peak of 150, q is 50 and s is 3, so the alpha runs 3, 6, up to 150. Below one
    // step n is 0 and Finish follows at once.
    float s = m_fBlurIndex / q;
    for (int i = 1; i <= n; ++i) {
        SetAlpha(s * i);
        co_await qe::Seconds(kStepSeconds);
    }
    Finish(destroy);
}

qe::Routine FadeScreen::FadeInRoutine(float time) {
    float q = time / static_cast<float>(kStepSeconds);
    int n = static_cast<int>(std::floor(q));
    float s = m_fBlurIndex / q;
    for (int i = 1; i <= n; ++i) {
        SetAlpha(m_fBlurIndex - s * i);
        co_await qe::Seconds(kStepSeconds);
    }
    Finish(true);
}

qe::Routine FadeScreen::FadeOutAndInRoutine(float time) {
    float q = time / static_cast<float>(2 * kStepSeconds);
    int n = static_cast<int>(std::floor(q));
    float s = m_fBlurIndex / q;
    for (int i = 1; i <= n; ++i) {
        SetAlpha(s * i);
        co_await qe::Seconds(kStepSeconds);
    }
    // Starts at n - 1 so the peak shows for one step only, and ends at 0: n steps up and n down.
    for (int i = n - 1; i >= 0; --i) {
        SetAlpha(s * i);
        co_await qe::Seconds(kStepSeconds);
    }
    Finish(true);
}
