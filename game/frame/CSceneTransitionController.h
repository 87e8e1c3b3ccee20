// One kind of scene-change cover: plays the expand, loop and close states of the animator on its
// "Layers" child. The timing and look of a cover live in that animator's data.
#pragma once

#include "engine/animator/Animator.h"
#include "engine/core/ComponentType.h"
#include "game/base/ENumCollection.h"

class CSceneTransitionManager;

class CSceneTransitionController : public qe::Component {
    QE_COMPONENT(CSceneTransitionController, qe::Component)
  public:
    // The animator's state names are these values' names.
    enum class TransitionAnim : int { Idle = 0, Expand = 1, Loop = 2, Close = 3 };
    static const char* Name(TransitionAnim anim);

    ENumCollection::SceneTransitionType TransitionType() const { return m_TransitionType; }
    CSceneTransitionManager* transitionManager() const;
    qe::Animator* transitionAnimator() const { return m_TransitionAnimator.get(); }

    // Stores the manager and, when no animator is set yet, takes the one on the direct child "Layers".
    void Init(CSceneTransitionManager* manager);
    void PlayExpandTransition() { Play(TransitionAnim::Expand); }
    void PlayLoopTransition() { Play(TransitionAnim::Loop); }
    void PlayCloseTransition() { Play(TransitionAnim::Close); }
    // Back to the resting state at once, without the close animation's events.
    void PlayIdleTransition() { Play(TransitionAnim::Idle); }

    ENumCollection::SceneTransitionType m_TransitionType = ENumCollection::SceneTransitionType::Fade;
    qe::Ref<qe::Animator> m_TransitionAnimator;

  private:
    void Play(TransitionAnim anim);

    qe::Ref<CSceneTransitionManager> m_TransitionManager;
};
