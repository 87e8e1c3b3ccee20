// The menu's opening (part one, a fade to white and back, part two) and the menu it leads to.
#include "game/menu/Menu.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/base/Singleton.h"
#include "game/config/GrownUps.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/DailyLimit.h"
#include "game/frame/FadeScreen.h"
#include "game/ui/UIControllerABC.h"

// Runs the menu scene from its first frame, either through a two-part opening or straight to the
// menu when the player comes back from a game. Start hides the menu and Init picks the branch. In
// the opening, part one's completion swaps in part two, whose completion leads to ShowMenu, while
// Update watches for a skipping press and starts the fade. Both endings and the direct branch meet
// in ShowMenu, which moves m_state to MENU and so turns Update off.
QE_REGISTER_COMPONENT(Menu)

void Menu::Bind(qe::TypeBuilder<Menu>& t) {
    t.Field("m_prfIntro_2_1", &Menu::m_prfIntro_2_1)
        .Field("m_prfIntro_2_2", &Menu::m_prfIntro_2_2)
        .Field("m_AudioIntro", &Menu::m_AudioIntro)
        .Field("m_Menu", &Menu::m_Menu)
        .Field("m_musicBG", &Menu::m_musicBG);
}

namespace {
// Does nothing for an empty reference, so a scene that leaves one of the objects unassigned still
// runs.
void SetActive(const qe::Ref<qe::GameObject>& go, bool active) {
    if (qe::GameObject* g = go.get()) g->SetActive(active);
}

// A press of the mouse or a finger landing, anywhere on the screen.
bool PressedThisFrame() {
    if (qe::Input::GetMouseButtonDown(0)) return true;
    // Only a touch that began this frame counts, so a finger already resting on the screen does
    // not skip the opening.
    for (int i = 0; i < qe::Input::touchCount(); ++i)
        if (qe::Input::GetTouch(i).phase == qe::TouchPhase::Began) return true;
    return false;
}
}  // namespace

Menu* Menu::Instance() {
    return RegisteredInstance<Menu>();
}

// The skeletons are looked up here, ahead of Start, because RunIntro connects to their completion
// events. A part without a skeleton leaves its reference empty, and the later uses test for that.
void Menu::Awake() {
    RegisterInstance(this);
    if (qe::GameObject* part = m_prfIntro_2_1.get())
        m_Intro_2_1 = part->GetComponent<qe::SkeletonAnimation>();
    if (qe::GameObject* part = m_prfIntro_2_2.get())
        m_Intro_2_2 = part->GetComponent<qe::SkeletonAnimation>();
}

void Menu::OnDestroy() {
    ClearInstance(this);
}

void Menu::Start() {
    m_state = state::INTRO;
    m_isCreateSpineDone = false;
    SetActive(m_Menu, false);
    StartCoroutine(DelayStart());
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance()) t->CloseAllTransitions(0.0f);
    // Going home leaves for the intro under a cover: the wheel's music stops at once rather than
    // playing on under it.
    if (UIControllerABC* ui = UIControllerABC::Instance())
        ui->onLeaveHome.connect(this, [this] { StopBgMusic(); });
}

qe::Routine Menu::DelayStart() {
    Init();
    co_await qe::EndOfFrame();
}

void Menu::Init() {
    // On the way back from a game RunIntro is never called, so no completion handler is connected
    // and m_isCreateSpineDone stays false.
    if (UIControllerABC::m_isBackFromGame())
        ShowMenu();
    else
        RunIntro();
}

void Menu::RunIntro() {
    SetActive(m_AudioIntro, true);
    SetActive(m_prfIntro_2_1, true);
    m_isCreateSpineDone = true;
    if (qe::SkeletonAnimation* one = m_Intro_2_1.get())
        one->state().Complete.connect(this, [this](qe::TrackEntry*) {
            SetActive(m_prfIntro_2_1, false);
            SetActive(m_prfIntro_2_2, true);
        });
    // Part two is woken so its completion can be heard, then waits hidden for part one to end.
    SetActive(m_prfIntro_2_2, true);
    if (qe::SkeletonAnimation* two = m_Intro_2_2.get())
        two->state().Complete.connect(this, [this](qe::TrackEntry*) { StartCoroutine(DelayShowMenu()); });
    SetActive(m_prfIntro_2_2, false);
}

qe::Routine Menu::DelayShowMenu() {
    ShowMenu();
    co_await qe::EndOfFrame();
}

// Reached from Init, from part two's end or from a press, so it hides both parts and the opening's
// sound whichever of them is active.
void Menu::ShowMenu() {
    SetActive(m_Menu, true);
    SetActive(m_prfIntro_2_1, false);
    SetActive(m_prfIntro_2_2, false);
    FadeScreen::_Instance()->EnableGO(false);
    if (UIControllerABC* ui = UIControllerABC::Instance()) ui->ShowUIMenu(true);
    SetActive(m_AudioIntro, false);
    m_state = state::MENU;
}

void Menu::Update() {
    GrownUps::CountPlayTime(qe::Time::deltaTime());
    // No lesson in progress here: the goodbye comes as soon as the day's time is up.
    if (DailyLimit::LeaveIfReached()) return;
    if (m_state != state::INTRO) return;
    if (PressedThisFrame()) {
        m_state = state::MENU;
        SetActive(m_prfIntro_2_1, false);
        ShowMenu();
        return;
    }
    qe::GameObject* one = m_prfIntro_2_1.get();
    qe::SkeletonAnimation* skeleton = m_Intro_2_1.get();
    if (!m_isCreateSpineDone || !one || !one->activeSelf() || !skeleton) return;
    // Asked every frame of the last stretch; the fade screen ignores the asks while its fade runs.
    if (auto entry = skeleton->state().GetCurrent(0))
        if (entry->AnimationTime() > entry->durationSeconds() - kFadeBeforeEndSeconds)
            FadeScreen::_Instance()->FadeOutAndIn(255.0f, 1.8f, false);
}

void Menu::StopBgMusic() {
    if (qe::AudioSource* music = m_musicBG.get()) music->Stop();
}
