// The persistent scene-change cover: one controller per kind of transition, the pending change's
// action, and the loading state (a swimming character chased by a threat) shown while covered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/base/ENumCollection.h"
#include "game/frame/CLoadingCharController.h"
#include "game/frame/CLoadingThreatController.h"
#include "game/frame/CSceneTransitionController.h"

namespace qe {
class Slot;
}

class CSceneTransitionManager : public qe::Component {
    QE_COMPONENT(CSceneTransitionManager, qe::Component)
  public:
    static constexpr float kOpeningCoverSeconds = 1.0f;
    static constexpr float kScareDelaySeconds = 0.5f;
    static constexpr const char* kWaveSlotName = "Loading_Zintaro/Effect_Nuoc2";

    // The registered manager; with none, clones the template the general configuration names.
    // Null when the configuration or the template cannot be loaded.
    static CSceneTransitionManager* Instance();
    // Clones the template at `resourcePath` and returns the manager it registered, or null.
    static CSceneTransitionManager* CreateFromTemplate(const std::string& resourcePath);

    void DeloyTransition(std::function<void()> action, ENumCollection::SceneTransitionType transitionType);
    // A change to `sceneName` under a cover of `transitionType`: refused, with one error line, when
    // the scene is not in the build; lifts the cover again if the load still fails under it. False
    // when the change was not started.
    bool DeloySceneChange(const std::string& sceneName, ENumCollection::SceneTransitionType transitionType);
    void CloseAllTransitions(float delay);
    void PlaySceneTranstion(ENumCollection::SceneTransitionType type);
    void LoopSceneTransition(ENumCollection::SceneTransitionType type);
    void CloseSceneTransition(ENumCollection::SceneTransitionType type);
    void TriggerTransitionComplete();

    void ShowThreat();
    void HideThreat();
    void ShowChar();
    void HideChar() { EnableMainChar(false); }
    void RandomFlashTransitionColor();
    void EnableNextThreat();
    void DisableAllThreats();
    void EnableMainChar(bool enable);
    void SetMainCharWaveColor(const qe::Color& newColor);
    qe::Color GetRandomTransitionColor();

    // What the game and its tests read back.
    bool isTransiting() const { return m_IsTransiting; }
    bool enterMenuFirst() const { return m_EnterMenuFirst; }
    int threatIndex() const { return m_ThreatIndex; }
    const qe::Color& mainTransitionColor() const { return m_MainTransitionColor; }
    CSceneTransitionController* currentController() const { return m_CurTransitionController.get(); }
    const std::vector<qe::Ref<CSceneTransitionController>>& controllers() const {
        return m_TransitionControllerList;
    }
    const std::vector<qe::Ref<CLoadingThreatController>>& threats() const { return m_ThreatControllerList; }
    qe::GameObject* threatsGO() const { return m_ThreatsGO.get(); }
    qe::SkeletonGraphic* pirateGraphic() const { return m_PirateSkeGraphic.get(); }
    CLoadingCharController* pirateController() const { return m_PirateBotController.get(); }
    // The character's wave slot, or null without a character or without the slot.
    qe::Slot* pirateWaveSlot();

    void Awake() override;
    void Start() override;

    std::vector<qe::Color> m_TransitionColorArr;

  private:
    void Init();
    void InitLoadingState();
    void EnsureOpeningCover();
    CSceneTransitionController* FindController(ENumCollection::SceneTransitionType type) const;
    qe::Routine OpeningRoutine();
    qe::Routine CloseRoutine(float delay);
    void LiftCover(const char* why);
    qe::Routine LiftIfTheSceneDoesNot();

    std::vector<qe::Ref<CSceneTransitionController>> m_TransitionControllerList;
    qe::Ref<CSceneTransitionController> m_CurTransitionController;
    qe::Ref<qe::GameObject> m_ThreatsGO;
    std::vector<qe::Ref<CLoadingThreatController>> m_ThreatControllerList;
    qe::Ref<qe::SkeletonGraphic> m_PirateSkeGraphic;
    qe::Ref<CLoadingCharController> m_PirateBotController;
    bool m_PirateWaveSlotLookedUp = false;
    std::function<void()> m_OnTransitionComplete;
    qe::Color m_MainTransitionColor = qe::Color::white();
    bool m_EnterMenuFirst = true;
    int m_ThreatIndex = 0;
    bool m_IsTransiting = false;
    // A close asked for during the opening since the last accepted change; the opening owes it.
    bool m_CloseDroppedInOpening = false;
    // A close asked for since the game went back to a scene after a failed load.
    bool m_CloseAskedSinceFallback = false;
};
