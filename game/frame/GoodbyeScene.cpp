// The goodbye scene's little play, all tweens on sprites the scene brings, and its one way out.
#include "game/frame/GoodbyeScene.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/Shortcuts.h"
#include "game/base/GlobalDefine.h"
#include "game/config/GrownUps.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/DailyLimit.h"
#include "game/util/Utilities.h"

QE_REGISTER_COMPONENT(GoodbyeScene)

void GoodbyeScene::Bind(qe::TypeBuilder<GoodbyeScene>& t) {
    t.Field("p_Character", &GoodbyeScene::p_Character)
        .Field("p_Hand", &GoodbyeScene::p_Hand)
        .Field("p_AsleepSprite", &GoodbyeScene::p_AsleepSprite)
        .Field("p_Music", &GoodbyeScene::p_Music)
        .Field("p_Night", &GoodbyeScene::p_Night)
        .Field("p_Snores", &GoodbyeScene::p_Snores);
}

namespace {
constexpr float kNightAlpha = 0.55f;
constexpr float kSnoreRise = 260.0f;
constexpr float kSnoreSeconds = 2.4f;

void SetAlpha(qe::SpriteRenderer* sprite, float alpha) {
    if (!sprite) return;
    qe::Color c = sprite->color();
    c.a = alpha;
    sprite->SetColor(c);
}
}  // namespace

void GoodbyeScene::Start() {
    // A day's play ended here: what was counted is on disk before anything else can happen.
    GrownUps::SavePlayTime();
    SetAlpha(p_Night.get(), 0.0f);
    for (const auto& snore : p_Snores)
        if (qe::GameObject* z = snore.get()) z->SetActive(false);
    StartCoroutine(WaveThenSleep());
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance()) t->CloseAllTransitions(0.0f);
}

qe::Routine GoodbyeScene::WaveThenSleep() {
    if (qe::GameObject* hand = p_Hand.get()) {
        // Four swings of the hand, to and fro.
        qe::DOLocalRotate(hand->transform(), {0.0f, 0.0f, 28.0f}, kWaveSeconds / 8.0f)
            .SetLoops(8, qe::LoopType::Yoyo);
    }
    if (qe::AudioSource* music = p_Music.get()) qe::DOFade(*music, 0.0f, kMusicFadeSeconds);
    co_await qe::Seconds(kWaveSeconds);
    if (qe::GameObject* hand = p_Hand.get()) hand->SetActive(false);
    if (qe::SpriteRenderer* character = p_Character.get()) {
        if (p_AsleepSprite) character->SetSprite(p_AsleepSprite);
        // A slow breath, the head a little lower.
        qe::DOScale(character->transform(), character->transform().localScale() * 0.96f, 1.6f)
            .SetLoops(-1, qe::LoopType::Yoyo);
        qe::DORotate(character->transform(), {0.0f, 0.0f, -8.0f}, 1.2f);
    }
    qe::Ref<qe::SpriteRenderer> night = p_Night;
    qe::DOFloat(0.0f, kNightAlpha, 2.5f, [night](float a) { SetAlpha(night.get(), a); });
    m_asleep = true;
    for (size_t i = 0; i < p_Snores.size(); ++i)
        StartCoroutine(Snore(p_Snores[i], static_cast<float>(i) * kSnoreSeconds / p_Snores.size()));
}

// Each little z rises from the sleeper and fades, again and again.
qe::Routine GoodbyeScene::Snore(qe::Ref<qe::GameObject> snore, float delaySeconds) {
    co_await qe::Seconds(delaySeconds);
    qe::GameObject* z = snore.get();
    if (!z) co_return;
    const glm::vec3 from = z->transform().localPosition();
    auto* sprite = z->GetComponent<qe::SpriteRenderer>();
    qe::Ref<qe::SpriteRenderer> spriteRef = sprite;
    z->SetActive(true);
    while (snore.get()) {
        z->transform().SetLocalPosition(from);
        qe::DOLocalMoveY(z->transform(), from.y + kSnoreRise, kSnoreSeconds);
        qe::DOFloat(1.0f, 0.0f, kSnoreSeconds, [spriteRef](float a) { SetAlpha(spriteRef.get(), a); });
        co_await qe::Seconds(kSnoreSeconds);
        z = snore.get();
    }
}

void GoodbyeScene::Update() {
    // A new day, or more time from a grown-up: back to the wheel, where the child left off.
    if (m_leaving || GrownUps::TimeLimitReached()) return;
    CSceneTransitionManager* t = CSceneTransitionManager::Instance();
    const bool asked =
        t ? t->DeloySceneChange(GlobalDefine::QUIBOABC_OLD_MENU, ENumCollection::SceneTransitionType::Fade)
          : Utilities::LoadSceneByName(GlobalDefine::QUIBOABC_OLD_MENU);
    if (!asked) return;  // a cover on its way: asked again next frame
    m_leaving = true;
    DailyLimit::Reset();
}
