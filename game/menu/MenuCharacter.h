// One letter of the wheel hanging from its balloon: when its letter is chosen the balloon pops,
// the letter opens its eyes, drops off the wheel, and that letter's lesson is asked for.
#pragma once

#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

class WheelComponent;

class MenuCharacter : public qe::Component {
    QE_COMPONENT(MenuCharacter, qe::Component)
  public:
    // The drop's body: heavy, and pulled hard so the letter leaves the wheel at once.
    static constexpr float kFallMass = 1000.0f;
    static constexpr float kFallGravityScale = 100.0f;

    // Raised just before the lesson is asked for.
    qe::Event<MenuCharacter> OnFinish;

    qe::Ref<qe::GameObject> m_Ballon;
    qe::Ref<qe::GameObject> m_BallonBreak;
    qe::Ref<qe::GameObject> m_eye1;
    qe::Ref<qe::GameObject> m_eye2;

    // The wheel hands the tapped letter's number over (it has already stopped taking input).
    void OnClick(int scene);

    void Awake() override;

  private:
    qe::Routine FallDown(float delay, int scene);

    qe::Ref<WheelComponent> m_wheelComponent;
};
