// The panel switching of the overlay UI. The back-from-game flag lives in the engine's run-long
// state, so every run starts with it false.
#include "game/ui/UIControllerABC.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "game/frame/Singleton.h"

QE_REGISTER_COMPONENT(UIControllerABC)

void UIControllerABC::Bind(qe::TypeBuilder<UIControllerABC>& t) {
    t.Field("m_gUIIntro", &UIControllerABC::m_gUIIntro)
        .Field("m_gUIMenu", &UIControllerABC::m_gUIMenu)
        .Field("m_gUIInGame", &UIControllerABC::m_gUIInGame)
        .Field("m_gUIEndGame", &UIControllerABC::m_gUIEndGame)
        .Field("m_gUIGamePromote", &UIControllerABC::m_gUIGamePromote)
        .Field("m_gUIVS", &UIControllerABC::m_gUIVS)
        .Field("ShowPromote", &UIControllerABC::ShowPromote);
}

namespace {
struct BackFromGame {
    bool value = false;
};

void SetActive(const qe::Ref<qe::GameObject>& go, bool active) {
    if (qe::GameObject* g = go.get()) g->SetActive(active);
}
}  // namespace

bool& UIControllerABC::m_isBackFromGame() {
    return qe::Engine::Current().State<BackFromGame>().value;
}

UIControllerABC* UIControllerABC::Instance() {
    return RegisteredInstance<UIControllerABC>();
}

void UIControllerABC::Awake() {
    RegisterInstance(this);
}

void UIControllerABC::TurnOffAll() {
    SetActive(m_gUIMenu, false);
    SetActive(m_gUIIntro, false);
    SetActive(m_gUIInGame, false);
    SetActive(m_gUIEndGame, false);
    SetActive(m_gUIGamePromote, ShowPromote);
    SetActive(m_gUIVS, false);
}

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
