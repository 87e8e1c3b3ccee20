// The menu scene's controller: plays the two-part opening when the child comes from the intro (a
// tap skips it), then shows the wheel and the menu panel; back from a lesson it shows them at once.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
class AudioSource;
class SkeletonAnimation;
}  // namespace qe

class Menu : public qe::Component {
    QE_COMPONENT(Menu, qe::Component)
  public:
    enum class state : int { INTRO = 0, MENU = 1 };
    // Over the last seconds of part one the screen fades to white and back, covering the change.
    static constexpr float kFadeBeforeEndSeconds = 1.5f;

    // The current menu controller, or null.
    static Menu* Instance();
    void StopBgMusic();

    state currentState() const { return m_state; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    qe::Ref<qe::GameObject> m_prfIntro_2_1;
    qe::Ref<qe::GameObject> m_prfIntro_2_2;
    qe::Ref<qe::GameObject> m_AudioIntro;
    qe::Ref<qe::GameObject> m_Menu;
    qe::Ref<qe::AudioSource> m_musicBG;

  private:
    void Init();
    void RunIntro();
    void ShowMenu();
    qe::Routine DelayStart();
    qe::Routine DelayShowMenu();

    qe::Ref<qe::SkeletonAnimation> m_Intro_2_1;
    qe::Ref<qe::SkeletonAnimation> m_Intro_2_2;
    state m_state = state::INTRO;
    bool m_isCreateSpineDone = false;
};
