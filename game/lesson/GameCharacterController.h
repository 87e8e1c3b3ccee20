// The lesson's controller, one per lesson template: wires phase one to phase two, carries the
// letter's characters across, shows the lesson's panels, changes letters on request (buttons and
// arrow keys) and spawns the one-second patch effect on a piece that locks in.
#pragma once

#include <functional>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/frame/SceneCtrlABC.h"

class SceneOne;
class SceneTwo;

class GameCharacterController : public qe::Component {
    QE_COMPONENT(GameCharacterController, qe::Component)
  public:
    static constexpr float kPatchSeconds = 1.0f;

    // Raised when phase two has ended.
    qe::Event<GameCharacterController> OnEnd;
    SceneCtrlABC::SCENE_NAME m_SceneName = SceneCtrlABC::SCENE_NAME::QuiboABC_A;
    qe::Ref<qe::GameObject> m_gSceneOne;
    qe::Ref<qe::GameObject> m_gSceneTwo;

    // The current lesson's controller, or null; looks nothing up and creates nothing.
    static GameCharacterController* Instance();

    void ClickNext();
    void ClickPrevious();
    void ClickAgain();
    void ClickBack();
    void StartEffect1(qe::GameObject* _TransInit, qe::Color _Color);
    qe::Routine WaitCall(float _Timer, std::function<void()> _Action);

    void Start() override;
    void Update() override;

  private:
    void OnSceneOneEnd();
    void OnSceneTwoEnd();

    // The patch effect: an object of the template (kept inactive there), cloned onto the piece.
    qe::Ref<qe::GameObject> m_EffectPathchy1;
    qe::Ref<SceneOne> m_sceneOne;
    qe::Ref<SceneTwo> m_sceneTwo;
    // Game time since the end panel showed; negative while the lesson is under way.
    double m_endPanelSeconds = -1.0;
};
