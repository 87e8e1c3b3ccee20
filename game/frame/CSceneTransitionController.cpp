// The cover controller: finds its animator and plays the named states on it.
#include "game/frame/CSceneTransitionController.h"

#include "engine/assets/TypeRegistry.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/util/Utilities.h"

// The manager hands itself over through Init, and the header's play calls then all pass through
// Play, which turns an enum value into a state name for the animator. Without an animator a
// request is dropped silently and no animation event follows, so the manager checks
// transitionAnimator() before it waits for one.
QE_REGISTER_COMPONENT(CSceneTransitionController)

void CSceneTransitionController::Bind(qe::TypeBuilder<CSceneTransitionController>& t) {
    t.Field("m_TransitionType", &CSceneTransitionController::m_TransitionType)
        .Field("m_TransitionAnimator", &CSceneTransitionController::m_TransitionAnimator);
}

const char* CSceneTransitionController::Name(TransitionAnim anim) {
    switch (anim) {
        case TransitionAnim::Idle:
            return "Idle";
        case TransitionAnim::Expand:
            return "Expand";
        case TransitionAnim::Loop:
            return "Loop";
        case TransitionAnim::Close:
            return "Close";
    }
    // Reached only by a value outside the enum, such as a cast 7.
    return "Idle";
}

CSceneTransitionManager* CSceneTransitionController::transitionManager() const {
    return m_TransitionManager.get();
}

void CSceneTransitionController::Init(CSceneTransitionManager* manager) {
    m_TransitionManager = manager;
    // The manager is stored before this return, so a preset animator skips only the lookup.
    if (m_TransitionAnimator) return;
    if (qe::GameObject* layers = Utilities::FindObjectChild(gameObject(), "Layers"))
        m_TransitionAnimator = layers->GetComponent<qe::Animator>();
}

void CSceneTransitionController::Play(TransitionAnim anim) {
    if (qe::Animator* animator = m_TransitionAnimator.get()) animator->Play(Name(anim));
}
