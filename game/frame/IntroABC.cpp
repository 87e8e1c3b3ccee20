// The intro's waiting, ready and leaving states.
#include "game/frame/IntroABC.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/base/GlobalDefine.h"
#include "game/base/SceneFlow.h"
#include "game/base/Singleton.h"
#include "game/frame/CSceneTransitionManager.h"

QE_REGISTER_COMPONENT(IntroABC)

void IntroABC::Bind(qe::TypeBuilder<IntroABC>& t) {
    t.Field("m_LogoImg", &IntroABC::m_LogoImg)
        .Field("m_PlayButton", &IntroABC::m_PlayButton)
        .Field("m_Intro", &IntroABC::m_Intro);
}

void IntroABC::Start() {
    if (qe::GameObject* logo = m_LogoImg.get()) logo->SetActive(true);
    if (qe::SkeletonAnimation* intro = m_Intro.get()) {
        intro->state().Complete.connect(this, [this](qe::TrackEntry*) {
            if (qe::GameObject* button = m_PlayButton.get()) button->SetActive(true);
            if (!LeaveUnderWay()) m_CanPlay = true;
        });
    }
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance()) t->CloseAllTransitions(0.0f);
}

void IntroABC::OnPointerDown(qe::PointerEventData&) {
    if (!m_CanPlay) return;
    m_CanPlay = false;
    m_Leaving = true;
    StartCoroutine(Leave());
}

// The idle loop after the intro completes again and again; while a leave is still on its way to
// the menu, those completions must not open the way to a second leave and a second sound.
bool IntroABC::LeaveUnderWay() const {
    if (m_Leaving) return true;
    CSceneTransitionManager* t = RegisteredInstance<CSceneTransitionManager>();
    return (t && t->isTransiting()) || qe::Engine::Current().sceneLoadPending();
}

qe::Routine IntroABC::Leave() {
    AudioManager::Instance()->PlayNewSoundV2("Bonus-Item", 1.0f, false, false, nullptr);
    co_await qe::Seconds(1.0);
    BackFromGameFlag() = false;
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance())
        t->DeloySceneChange(GlobalDefine::QUIBOABC_OLD_MENU, ENumCollection::SceneTransitionType::Fade);
    // A change that was refused, or fails under its cover, leaves the intro playable again once
    // its animation comes round.
    m_Leaving = false;
}
