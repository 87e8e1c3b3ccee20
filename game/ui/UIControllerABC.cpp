// The overlay's panels and buttons. The back-from-game flag lives in the engine's run-long state, so
// every run starts with it false. Everything that leaves the game (a store page, the end of the run)
// and the grown-ups' corner wait behind the parental gate.
#include "game/ui/UIControllerABC.h"

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundManagerABC.h"
#include "game/base/GlobalDefine.h"
#include "game/base/SceneFlow.h"
#include "game/base/Singleton.h"
#include "game/config/CConfigManager.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/ui/OutsidePage.h"
#include "game/ui/UIDialogVerify.h"
#include "game/ui/UIGrownUpsCorner.h"
#include "game/util/Utilities.h"

// Turns taps on the overlay's buttons into panel switches, scene changes and events for the
// lesson. Bind publishes the Click methods by name, and the buttons reach them through those
// names. The panel methods go through TurnOffAll first, so one main panel replaces another. Scene
// changes are handed to the transition manager as a callback, and store pages and quitting are
// handed to the gate in the same way, so neither has happened yet when the click returns.
QE_REGISTER_COMPONENT(UIControllerABC)

void UIControllerABC::Bind(qe::TypeBuilder<UIControllerABC>& t) {
    t.Field("m_gUIIntro", &UIControllerABC::m_gUIIntro)
        .Field("m_gUIMenu", &UIControllerABC::m_gUIMenu)
        .Field("m_gUIInGame", &UIControllerABC::m_gUIInGame)
        .Field("m_gUIEndGame", &UIControllerABC::m_gUIEndGame)
        .Field("m_gUIGamePromote", &UIControllerABC::m_gUIGamePromote)
        .Field("m_gUIVS", &UIControllerABC::m_gUIVS)
        .Field("m_gHome", &UIControllerABC::m_gHome)
        .Field("m_gNotice", &UIControllerABC::m_gNotice)
        .Field("m_noticeText", &UIControllerABC::m_noticeText)
        .Field("m_sprHome_1", &UIControllerABC::m_sprHome_1)
        .Field("m_sprHome_2", &UIControllerABC::m_sprHome_2)
        .Field("ShowPromote", &UIControllerABC::ShowPromote)
        .Field("p_StoreApp1Button", &UIControllerABC::p_StoreApp1Button)
        .Field("p_StoreApp2Button", &UIControllerABC::p_StoreApp2Button)
        .Field("p_ExtraHomeButtons", &UIControllerABC::p_ExtraHomeButtons)
        .Field("p_GrownUpsCorner", &UIControllerABC::p_GrownUpsCorner);
    // The operations the panels' buttons call by name (UIButtonCall).
    using C = UIControllerABC;
    // The scene data refers to these strings, so a changed string needs the same change in every
    // button that calls it, while the C++ method behind it can be renamed freely.
    for (auto [name, method] :
         {std::pair{"ClickHome", &C::ClickHome}, std::pair{"ClickMenu", &C::ClickMenu},
          std::pair{"ClickPlay", &C::ClickPlay}, std::pair{"ClickAgain", &C::ClickAgain},
          std::pair{"ClickPrevious", &C::ClickPrevious}, std::pair{"ClickNext", &C::ClickNext},
          std::pair{"ClickExitVS", &C::ClickExitVS}, std::pair{"ClickExitNotice", &C::ClickExitNotice},
          std::pair{"ClickOpenStoreApp1", &C::ClickOpenStoreApp1},
          std::pair{"ClickOpenStoreApp2", &C::ClickOpenStoreApp2},
          std::pair{"ClickGrownUps", &C::ClickGrownUps}, std::pair{"ShowAppPromote", &C::ShowAppPromote}})
        qe::AnimatorEvents::Register<C>(name, method);
}

namespace {
// An unset reference is skipped, so a scene may leave out panels it doesn't use.
void SetActive(const qe::Ref<qe::GameObject>& go, bool active) {
    if (qe::GameObject* g = go.get()) g->SetActive(active);
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayNewSoundV1(name, 1.0f, false, false, nullptr);
}

// The action runs only when the transition manager calls it; without a manager it is dropped and
// the scene stays.
void RequestFade(std::function<void()> action) {
    if (CSceneTransitionManager* t = CSceneTransitionManager::Instance())
        t->DeloyTransition(std::move(action), ENumCollection::SceneTransitionType::Fade);
}
}  // namespace

// Returns a reference, so callers set the flag by assigning to the call.
bool& UIControllerABC::m_isBackFromGame() {
    return BackFromGameFlag();
}

UIControllerABC* UIControllerABC::Instance() {
    return RegisteredInstance<UIControllerABC>();
}

void UIControllerABC::Awake() {
    RegisterInstance(this);
}

// A store button is shown only when the configuration holds an address for it. This is decided
// once, here.
void UIControllerABC::Start() {
    m_AudioManager = AudioManager::Instance();
    m_SoundManagerABC = SoundManagerABC::Instance();
    SetActive(p_StoreApp1Button, !StorePageApp1().empty());
    SetActive(p_StoreApp2Button, !StorePageApp2().empty());
}

// Counts down the time in which a second home press is accepted, then puts the normal picture back
// and zeroes the counter for the next first press. The check comes before the addition, so the
// window closes on the Update after the sum reaches the limit.
void UIControllerABC::Update() {
    if (!m_isClickHome) return;
    if (m_fCountTimeHome >= kHomeSecondPressSeconds) {
        m_isClickHome = false;
        m_fCountTimeHome = 0.0f;
        SetHomeSprite(m_sprHome_1);
    } else {
        m_fCountTimeHome += qe::Time::deltaTime();
    }
}

void UIControllerABC::TurnOffAll() {
    SetActive(m_gUIMenu, false);
    SetActive(m_gUIIntro, false);
    SetActive(m_gUIInGame, false);
    SetActive(m_gUIEndGame, false);
    // The banner follows ShowPromote instead of being switched off with the rest, so it can stay
    // up across panel changes.
    SetActive(m_gUIGamePromote, ShowPromote);
    SetActive(m_gUIVS, false);
}

// A panel that is already active returns early, so a repeated call leaves the other panels as they
// are.
void UIControllerABC::ShowAlone(const qe::Ref<qe::GameObject>& panel, bool show) {
    if (qe::GameObject* p = panel.get(); p && p->activeSelf()) return;
    TurnOffAll();
    SetActive(panel, show);
}

void UIControllerABC::ShowUIMenu(bool show) {
    ShowAlone(m_gUIMenu, show);
}

void UIControllerABC::ShowUIInGame(bool show) {
    ShowAlone(m_gUIInGame, show);
}

void UIControllerABC::ShowUIEndGame(bool show) {
    ShowAlone(m_gUIEndGame, show);
}

void UIControllerABC::ShowUIIntro(bool show) {
    if (qe::GameObject* intro = m_gUIIntro.get(); intro && intro->activeSelf()) return;
    TurnOffAll();
    if (show)
        SetActive(m_gUIGamePromote, true);
    else
        SetActive(m_gUIIntro, false);
}

// The flag has to be set first, because TurnOffAll reads it to decide whether the banner shows. It
// stays set, so later panel switches bring the banner back even after ClickPlay has hidden it.
void UIControllerABC::ShowAppPromote() {
    ShowPromote = true;
    TurnOffAll();
}

// Asks the parental question and runs the callback only when the verifier calls back. With no gate
// panel at all, the action is dropped without a log line.
void UIControllerABC::ShowVSCallback(std::function<void()> callback) {
    qe::GameObject* gate = m_gUIVS.get();
    if (!gate) return;
    auto* verify = gate->GetComponent<UIDialogVerify>();
    if (!verify) {
        // A gate panel that cannot ask its question guards nothing: the action stays behind it.
        qe::Log::Error("the parental gate panel " + gate->name() + " has no question; its action is dropped");
        return;
    }
    gate->SetActive(true);
    // The gate is hidden before the callback runs, so a callback that opens the gate again finds
    // it still open afterwards. The lambda holds a reference to the panel, not a raw pointer, and
    // checks it when it runs.
    verify->ShowVerify([gateRef = m_gUIVS, callback = std::move(callback)] {
        SetActive(gateRef, false);
        if (callback) callback();
    });
}

// Closes the gate without running the action that was waiting behind it.
void UIControllerABC::ClickExitVS() {
    SetActive(m_gUIVS, false);
    PlaySound("Wrong");
    qe::Time::SetTimeScale(1.0f);
}

// Changes every home button together, since they share one pressed state. A null sprite leaves the
// present picture.
void UIControllerABC::SetHomeSprite(const std::shared_ptr<qe::Sprite>& sprite) {
    if (!sprite) return;
    auto show = [&](const qe::Ref<qe::GameObject>& button) {
        if (qe::GameObject* home = button.get())
            if (auto* image = home->GetComponent<qe::Image>()) image->SetSprite(sprite);
    };
    show(m_gHome);
    for (const auto& other : p_ExtraHomeButtons) show(other);
}

// Going home takes two presses: the first arms the button and changes its picture, and a second
// one before Update clears m_isClickHome starts the fade.
void UIControllerABC::ClickHome() {
    if (!m_isClickHome) {
        m_isClickHome = true;
        SetHomeSprite(m_sprHome_2);
        return;
    }
    // The sound table was made for the lessons; going home ends them, so it goes too. The menu's
    // music stops at once rather than playing on under the cover.
    RequestFade([table = m_SoundManagerABC] {
        // The table is looked up when the action runs, and skipped if it is gone by then.
        if (SoundManagerABC* s = table.get()) s->FreeMemory();
        Utilities::LoadSceneByName(GlobalDefine::QUIBOABC_OLD_INTRO);
    });
    onLeaveHome.raise();
}

void UIControllerABC::ClickMenu() {
    // Set before the scene change; the flag outlives the scene, so the next one can read it.
    // ClickPlay clears it.
    m_isBackFromGame() = true;
    RequestFade([] { Utilities::LoadSceneByName(GlobalDefine::QUIBOABC_OLD_MENU); });
}

void UIControllerABC::ClickPlay() {
    m_isBackFromGame() = false;
    SetActive(m_gUIGamePromote, false);
}

// A time scale of zero holds scaled time still while the notice is up; ClickExitNotice sets it
// back to 1.
void UIControllerABC::ShowNotice(const std::string& text) {
    qe::Time::SetTimeScale(0.0f);
    if (qe::Text* t = m_noticeText.get()) t->SetText(text);
    SetActive(m_gNotice, true);
}

void UIControllerABC::ClickExitNotice() {
    SetActive(m_gNotice, false);
    qe::Time::SetTimeScale(1.0f);
}

// This and the next two only raise an event; the listeners carry out the step, and no panel
// changes here.
void UIControllerABC::ClickAgain() {
    onAgain.raise();
}

void UIControllerABC::ClickPrevious() {
    onPrevious.raise();
}

void UIControllerABC::ClickNext() {
    onNext.raise();
}

namespace {
// Gives an empty string when the manager, the configuration or the value is missing. Callers read
// empty as "no page": the button stays hidden and a click does nothing.
std::string ConfiguredAddress(CGeneralGameConfig::Text CGeneralGameConfig::*property) {
    CConfigManager* manager = CConfigManager::Instance();
    const CGeneralGameConfig* config = manager ? manager->GeneralGameConfig() : nullptr;
    if (!config) return {};
    const auto& address = config->*property;
    return address ? *address : std::string();
}
}  // namespace

std::string UIControllerABC::StorePageApp1() {
    return ConfiguredAddress(&CGeneralGameConfig::STORE_PAGE_APP_1_URL);
}

std::string UIControllerABC::StorePageApp2() {
    return ConfiguredAddress(&CGeneralGameConfig::STORE_PAGE_APP_2_URL);
}

void UIControllerABC::OpenStorePageBehindGate(const std::string& address) {
    // A store page leaves the game, so a grown-up answers the gate first, as for the banner.
    if (address.empty()) return;
    // The address is captured by value because the answer may come after this call has returned.
    // OutsidePage::Open still refuses an address that isn't plain https.
    ShowVSCallback([address] { OutsidePage::Open(address); });
}

void UIControllerABC::ClickOpenStoreApp1() {
    OpenStorePageBehindGate(StorePageApp1());
}

void UIControllerABC::ClickOpenStoreApp2() {
    OpenStorePageBehindGate(StorePageApp2());
}

// Only raises a request flag on the engine; nothing is torn down here.
void UIControllerABC::LeaveGame() {
    if (qe::Engine* e = qe::Engine::CurrentOrNull()) e->quitRequested = true;
}

// With a corner in the scene, the corner opens itself behind the gate, using this controller.
// Without one, the same button offers to quit the game, also behind the gate.
void UIControllerABC::ClickGrownUps() {
    qe::GameObject* go = p_GrownUpsCorner.get();
    if (auto* corner = go ? go->GetComponent<UIGrownUpsCorner>() : nullptr) {
        corner->OpenBehindGate(*this);
        return;
    }
    ShowVSCallback(&UIControllerABC::LeaveGame);
}
