// The overlay UI controller: owns the scene's panels and shows one at a time, and keeps the run-long
// flag that says whether the menu was reached from a lesson's menu button (the menu then shows the
// wheel at once). The flag is false at the start of every run.
#pragma once

#include "engine/core/ComponentType.h"

class UIControllerABC : public qe::Component {
    QE_COMPONENT(UIControllerABC, qe::Component)
  public:
    static bool& m_isBackFromGame();
    // The controller of the current scene, or null; the most recently created one wins.
    static UIControllerABC* Instance();

    // Shows the menu panel alone; nothing at all changes while it is already showing.
    void ShowUIMenu(bool show);
    // The lesson's panel and the end-of-lesson panel, shown alone the same way.
    void ShowUIInGame(bool show);
    void ShowUIEndGame(bool show);
    // Hides every panel; the promotion panel follows ShowPromote.
    void TurnOffAll();

    void Awake() override;

    qe::Ref<qe::GameObject> m_gUIIntro;
    qe::Ref<qe::GameObject> m_gUIMenu;
    qe::Ref<qe::GameObject> m_gUIInGame;
    qe::Ref<qe::GameObject> m_gUIEndGame;
    qe::Ref<qe::GameObject> m_gUIGamePromote;
    qe::Ref<qe::GameObject> m_gUIVS;
    bool ShowPromote = false;

  private:
    // Does nothing at all while the panel already shows; otherwise hides every panel first.
    void ShowAlone(const qe::Ref<qe::GameObject>& panel, bool show);
};
