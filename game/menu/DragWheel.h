// The letter wheel: builds the ring of 26 letters, spins it in when the menu opens, turns with the
// finger, snaps one letter into the centre slot on release and hands a tapped letter to its balloon.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/input/PointerHandlers.h"
#include "engine/routine/Routine.h"

namespace qe {
class Prefab;
class Rigidbody2D;
}  // namespace qe

class MenuCharacter;

class DragWheel : public qe::Component,
                  public qe::IPointerEnterHandler,
                  public qe::IPointerExitHandler,
                  public qe::IPointerDownHandler,
                  public qe::IDragHandler,
                  public qe::IPointerUpHandler {
    QE_COMPONENT(DragWheel, qe::Component)
  public:
    // The snap step. The letters are laid out 360 / m_NumberObject apart, a little more, so the
    // snapping and the layout drift apart by a fraction of a degree per letter.
    static constexpr float anglePerChar = 13.8f;

    // The letter in the centre slot for the wheel's current rotation, and by how far the wheel is
    // past (positive) or short of (negative) that letter's exact place.
    int CheckCenter(float& AngleDeviation) const;
    // The same for any rotation in degrees [0, 360).
    static int CheckCenterAt(float z, float& AngleDeviation);
    // Where a release turns the wheel: dx is the pointer's last horizontal movement, z the rotation;
    // `centre` is the letter in the slot at the release. A finger that came to rest before lifting
    // (no horizontal movement) settles the wheel on the nearest place.
    static float ReleaseTarget(float z, float dx, int& centre);
    // The wheel's rotation about z in degrees, [0, 360).
    float rotation() const;

    int centerValue() const { return m_centerValue; }
    bool isDone() const { return m_isDone; }
    bool canClick() const { return m_CanClick; }
    const std::vector<qe::Ref<MenuCharacter>>& letters() const { return m_SaveWheelcomponent; }

    void Start() override;
    void OnPointerEnter(qe::PointerEventData& e) override;
    void OnPointerExit(qe::PointerEventData& e) override;
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;
    void OnPointerUp(qe::PointerEventData& e) override;

  private:
    qe::Routine DelayCreateWheel();
    void SetAlphabetPos();
    qe::Routine RotateCircle();
    qe::Routine RotateSurplus(float surplus, bool left);
    qe::Routine RotateToAngle(qe::Ref<qe::GameObject> go, float _from, float _to);
    // Starts the corrective turn that takes a deviation bigger than a degree out.
    void CorrectDeviation(float deviation);
    void SetRotation(float degrees);
    void Tap(qe::PointerEventData& e);

    int m_NumberObject = 26;
    std::vector<std::shared_ptr<qe::Prefab>> m_listGameObject;
    glm::vec2 m_v2WheelPos{0.0f};
    float m_fStep = 0.0f;
    glm::vec2 m_v2OldPos{0.0f};
    glm::vec2 m_v2NewPos{0.0f};
    qe::Ref<qe::Rigidbody2D> m_rigidbody;
    std::vector<qe::Ref<MenuCharacter>> m_SaveWheelcomponent;
    bool m_CanRotate = false;
    int m_centerValue = 0;
    bool m_isDone = false;
    float m_temp = 0.0f;
    bool m_CanClick = false;
};
