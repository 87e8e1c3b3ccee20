// Holding the game still behind the gate and the corner, and the corner's pages.
#include "game/ui/UIGrownUpsCorner.h"

#include <set>

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/config/GrownUps.h"
#include "game/ui/UIControllerABC.h"

QE_REGISTER_COMPONENT(UIGrownUpsCorner)

void UIGrownUpsCorner::Bind(qe::TypeBuilder<UIGrownUpsCorner>& t) {
    t.Field("p_Board", &UIGrownUpsCorner::p_Board)
        .Field("p_HomePage", &UIGrownUpsCorner::p_HomePage)
        .Field("p_ProgressPage", &UIGrownUpsCorner::p_ProgressPage)
        .Field("p_SettingsPage", &UIGrownUpsCorner::p_SettingsPage)
        .Field("p_ConfirmForgetPage", &UIGrownUpsCorner::p_ConfirmForgetPage)
        .Field("p_AllowMoreButton", &UIGrownUpsCorner::p_AllowMoreButton);
    using C = UIGrownUpsCorner;
    for (auto [name, method] :
         {std::pair{"CornerProgress", &C::ClickProgress}, std::pair{"CornerSettings", &C::ClickSettings},
          std::pair{"CornerBack", &C::ClickBack}, std::pair{"CornerClose", &C::ClickClose},
          std::pair{"CornerLeave", &C::ClickLeave}, std::pair{"CornerForget", &C::ClickForget},
          std::pair{"CornerForgetYes", &C::ClickForgetYes}, std::pair{"CornerForgetNo", &C::ClickForgetNo},
          std::pair{"CornerAllowMore", &C::ClickAllowMore}})
        qe::AnimatorEvents::Register<C>(name, method);
}

namespace {
// The corner that last held the game, for the players' questions.
struct HoldingCorner {
    qe::Ref<UIGrownUpsCorner> corner;
};

UIGrownUpsCorner* Holding() {
    qe::Engine* e = qe::Engine::CurrentOrNull();
    return e ? e->State<HoldingCorner>().corner.get() : nullptr;
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1(name, 1.0f, false, false, nullptr);
}

void CollectPlaying(qe::GameObject* go, const std::set<qe::AudioSource*>& skip,
                    std::vector<qe::Ref<qe::AudioSource>>& out) {
    for (qe::AudioSource* s : go->GetComponentsInChildren<qe::AudioSource>())
        if (s->isPlaying() && !skip.count(s)) out.emplace_back(s);
}
}  // namespace

UIGrownUpsCorner* UIGrownUpsCorner::OpenOne() {
    UIGrownUpsCorner* c = Holding();
    return c && c->m_open ? c : nullptr;
}

bool UIGrownUpsCorner::GameHeld() {
    UIGrownUpsCorner* c = Holding();
    return c && c->m_holding;
}

void UIGrownUpsCorner::Hold() {
    if (m_holding) return;
    m_holding = true;
    qe::Engine::Current().State<HoldingCorner>().corner = qe::Ref<UIGrownUpsCorner>(this);
    m_timeScaleBefore = qe::Time::timeScale();
    qe::Time::SetTimeScale(0.0f);
    // The voices, loops and music stop mid-word with the pictures, and take up again from there. The
    // audio manager's short one-shots (taps, pops) play out: a paused one counts as ended and would
    // run what waits for its end at once.
    m_pausedSounds.clear();
    std::set<qe::AudioSource*> oneShots;
    if (AudioManager* audio = AudioManager::Instance())
        for (const auto& worker : audio->Workers())
            if (qe::AudioSource* source = worker->Source(); source && !source->loop) oneShots.insert(source);
    for (qe::GameObject* root : qe::Engine::Current().RootObjects())
        CollectPlaying(root, oneShots, m_pausedSounds);
    for (const auto& s : m_pausedSounds) s->Pause();
}

void UIGrownUpsCorner::Resume() {
    if (!m_holding) return;
    m_holding = false;
    qe::Time::SetTimeScale(m_timeScaleBefore);
    for (const auto& s : m_pausedSounds)
        if (qe::AudioSource* source = s.get(); source && source->isPaused()) source->UnPause();
    m_pausedSounds.clear();
}

void UIGrownUpsCorner::OpenBehindGate(UIControllerABC& ui) {
    if (m_open || m_waitingForGate) return;
    Hold();
    m_gate = ui.m_gUIVS;
    m_waitingForGate = true;
    ui.ShowVSCallback([self = qe::Ref<UIGrownUpsCorner>(this)] {
        if (UIGrownUpsCorner* corner = self.get()) corner->Open();
    });
    // No gate to ask (the request was dropped): the game goes on.
    if (qe::GameObject* gate = m_gate.get(); !gate || !gate->activeInHierarchy()) {
        m_waitingForGate = false;
        Resume();
    }
}

void UIGrownUpsCorner::Open() {
    m_waitingForGate = false;
    Hold();
    m_open = true;
    if (qe::GameObject* board = p_Board.get()) board->SetActive(true);
    ShowPage(Page::Home);
}

void UIGrownUpsCorner::Close() {
    if (!m_open) return;
    PlaySound("Pop");
    m_open = false;
    if (qe::GameObject* board = p_Board.get()) board->SetActive(false);
    Resume();
}

void UIGrownUpsCorner::ShowPage(Page page) {
    m_page = page;
    const std::pair<qe::Ref<qe::GameObject>*, Page> pages[] = {{&p_HomePage, Page::Home},
                                                               {&p_ProgressPage, Page::Progress},
                                                               {&p_SettingsPage, Page::Settings},
                                                               {&p_ConfirmForgetPage, Page::ConfirmForget}};
    for (auto [ref, which] : pages)
        if (qe::GameObject* go = ref->get()) go->SetActive(which == page);
    if (qe::GameObject* allow = p_AllowMoreButton.get())
        allow->SetActive(page == Page::Home && GrownUps::TimeLimitReached());
}

void UIGrownUpsCorner::ClickForgetYes() {
    GrownUps::ForgetProgress();
    ShowPage(Page::Progress);
}

void UIGrownUpsCorner::ClickAllowMore() {
    GrownUps::AllowMoreTime(15);
    Close();
}

void UIGrownUpsCorner::ClickLeave() {
    UIControllerABC::LeaveGame();
}

void UIGrownUpsCorner::Update() {
    // The gate went away without a right answer (closed, or sent away by a wrong one): play on.
    if (!m_waitingForGate) return;
    if (qe::GameObject* gate = m_gate.get(); gate && gate->activeInHierarchy()) return;
    m_waitingForGate = false;
    if (!m_open) Resume();
}

void UIGrownUpsCorner::OnDestroy() {
    // Time is the engine's, not the scene's: a scene that goes with the corner open must not leave
    // the next one stopped.
    Resume();
}
