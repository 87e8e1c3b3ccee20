// Animation-event entry points of the transition covers.
#include "game/frame/CSceneTransitionEvent.h"

#include "engine/animator/AnimatorEvents.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/input/EventSystem.h"
#include "game/base/Singleton.h"
#include "game/frame/CSceneTransitionManager.h"

// Turns named animation events into calls on the transition manager or the current event system.
// Bind ties each name to a method, and the methods keep no state of their own. Each does nothing
// when its target is absent.
QE_REGISTER_COMPONENT(CSceneTransitionEvent)

void CSceneTransitionEvent::Bind(qe::TypeBuilder<CSceneTransitionEvent>&) {
    using E = CSceneTransitionEvent;
    // The string is the key for the event, so it must stay the same even if the method is renamed.
    qe::AnimatorEvents::Register<E>("OnCompleteTransition", &E::OnCompleteTransition);
    qe::AnimatorEvents::Register<E>("OnDisableUserInput", &E::OnDisableUserInput);
    qe::AnimatorEvents::Register<E>("OnEnableUserInput", &E::OnEnableUserInput);
    qe::AnimatorEvents::Register<E>("OnShowThreat", &E::OnShowThreat);
    qe::AnimatorEvents::Register<E>("OnHideThreat", &E::OnHideThreat);
    qe::AnimatorEvents::Register<E>("OnShowCharAnim", &E::OnShowCharAnim);
    qe::AnimatorEvents::Register<E>("OnHideCharAnim", &E::OnHideCharAnim);
    qe::AnimatorEvents::Register<E>("RandomFlashTransitionColor", &E::RandomFlashTransitionColor);
}

// Through the registration alone: an animation event must never clone a new manager.
static CSceneTransitionManager* Manager() {
    return RegisteredInstance<CSceneTransitionManager>();
}

void CSceneTransitionEvent::OnCompleteTransition() {
    // Clears the manager's busy flag and runs the pending action; until then further scene changes
    // are refused.
    if (auto* m = Manager()) m->TriggerTransitionComplete();
}

void CSceneTransitionEvent::OnDisableUserInput() {
    if (auto* events = qe::EventSystem::Current()) events->SetEnabled(false);
}

void CSceneTransitionEvent::OnEnableUserInput() {
    if (auto* events = qe::EventSystem::Current()) events->SetEnabled(true);
}

void CSceneTransitionEvent::OnShowThreat() {
    if (auto* m = Manager()) m->ShowThreat();
}

void CSceneTransitionEvent::OnHideThreat() {
    if (auto* m = Manager()) m->HideThreat();
}

void CSceneTransitionEvent::OnShowCharAnim() {
    // ShowChar also restarts the swim animation and picks a random skin, not just visibility.
    if (auto* m = Manager()) m->ShowChar();
}

void CSceneTransitionEvent::OnHideCharAnim() {
    // Sets the renderers' alpha and scale to zero, leaving the object active.
    if (auto* m = Manager()) m->EnableMainChar(false);
}

void CSceneTransitionEvent::RandomFlashTransitionColor() {
    // Has an effect only while the current cover is a CSceneTransitionFlash.
    if (auto* m = Manager()) m->RandomFlashTransitionColor();
}
