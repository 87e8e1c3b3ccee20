// The intro's waiting, ready and leaving states.
#include "game/frame/IntroABC.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/GlobalDefine.h"
#include "game/ui/UIControllerABC.h"
#include "game/util/Utilities.h"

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
            m_CanPlay = true;
        });
    }
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance()) t->CloseAllTransitions(0.0f);
}

void IntroABC::OnPointerDown(qe::PointerEventData&) {
    if (!m_CanPlay) return;
    m_CanPlay = false;
    StartCoroutine(Leave());
}

qe::Routine IntroABC::Leave() {
    AudioManager::Instance()->PlayNewSoundV2("Bonus-Item", 1.0f, false, false, nullptr);
    co_await qe::Seconds(1.0);
    UIControllerABC::m_isBackFromGame() = false;
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance())
        t->DeloyTransition([] { Utilities::LoadSceneByName(GlobalDefine::QUIBOABC_OLD_MENU); },
                           ENumCollection::SceneTransitionType::Fade);
}
