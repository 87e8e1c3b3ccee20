// The balloon's pop and the letter's fall: pop at once, balloon gone and eyes open at 0.4 s, the
// fall from 0.9 s, through the floor from 1.3 s, and the lesson asked for 2.3 s after the tap.
#include "game/menu/MenuCharacter.h"

#include "engine/animator/Animator.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/audio/SoundInScene.h"
#include "game/config/GameProfileABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/menu/WheelComponent.h"

QE_REGISTER_COMPONENT(MenuCharacter)

void MenuCharacter::Bind(qe::TypeBuilder<MenuCharacter>& t) {
    t.Field("m_Ballon", &MenuCharacter::m_Ballon)
        .Field("m_BallonBreak", &MenuCharacter::m_BallonBreak)
        .Field("m_eye1", &MenuCharacter::m_eye1)
        .Field("m_eye2", &MenuCharacter::m_eye2);
}

void MenuCharacter::Awake() {
    m_wheelComponent = gameObject()->GetComponent<WheelComponent>();
}

void MenuCharacter::OnClick(int scene) {
    GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY, true);
    if (WheelComponent* wc = m_wheelComponent.get()) wc->SetScale(false);
    if (qe::GameObject* balloon = m_Ballon.get()) {
        // The balloon's picture goes and its burst shows; its string goes with it.
        // GetComponents holds no null, which the analyzer cannot see.
        for (qe::Renderer* r : balloon->GetComponents<qe::Renderer>())
            // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
            if (!dynamic_cast<qe::LineRenderer*>(r)) r->SetEnabled(false);
        if (qe::GameObject* burst = m_BallonBreak.get()) burst->SetActive(true);
        if (auto* line = balloon->GetComponent<qe::LineRenderer>()) line->SetEnabled(false);
    } else if (qe::GameObject* burst = m_BallonBreak.get()) {
        burst->SetActive(true);
    }
    if (SoundInScene* sounds = SoundInScene::Instance()) {
        sounds->PlayEffect(m_eye1.get(), SoundInScene::SoundName::EQuestion);
        sounds->PlayEffect(m_Ballon.get(), SoundInScene::SoundName::EBallonPop);
    }
    StartCoroutine(FallDown(0.4f, scene));
}

qe::Routine MenuCharacter::FallDown(float delay, int scene) {
    co_await qe::Seconds(delay);
    if (qe::GameObject* balloon = m_Ballon.get()) balloon->SetActive(false);
    for (qe::GameObject* eye : {m_eye1.get(), m_eye2.get()})
        if (eye)
            if (auto* animator = eye->GetComponent<qe::Animator>()) animator->SetEnabled(true);
    co_await qe::Seconds(0.5);

    transform().SetParent(nullptr, true);
    auto* body = gameObject()->GetComponent<qe::Rigidbody2D>();
    if (!body) body = gameObject()->AddComponent<qe::Rigidbody2D>();
    body->bodyType = qe::RigidbodyType2D::Dynamic;
    body->mass = kFallMass;
    body->gravityScale = kFallGravityScale;
    // It drops as it stood on the wheel, upright, rather than tipping off the pad it lands on.
    body->constraints = body->constraints | qe::RigidbodyConstraints2D::FreezeRotation;
    // Off the wheel it no longer stands upright or changes size.
    if (WheelComponent* wc = m_wheelComponent.get()) wc->SetEnabled(false);
    co_await qe::Seconds(0.4);

    if (auto* collider = gameObject()->GetComponent<qe::Collider2D>()) collider->isTrigger = true;
    co_await qe::Seconds(1.0);

    OnFinish.raise();
    SceneCtrlABC::Instance()->ChangSceneABC(scene);
}
