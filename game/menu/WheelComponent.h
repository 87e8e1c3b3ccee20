// On each letter of the wheel: keeps the letter upright while the wheel turns, enlarges the letter
// near the centre slot (or makes it pulse when asked), and offers it to a finger only while the
// whole letter is on the screen.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/ComponentType.h"

namespace qe {
class Camera;
}

class DragWheel;

class WheelComponent : public qe::Component {
    QE_COMPONENT(WheelComponent, qe::Component)
  public:
    static constexpr float anglePerChar = 13.8f;
    // Beyond this distance from its centre angle a letter is drawn at its base scale.
    static constexpr float kEnlargeWithinDegrees = 6.0f;
    // A letter takes taps only while its touch area is this far inside every edge of the screen (a
    // share of the screen's shorter side): a letter cut by the edge is no target for a small finger.
    static constexpr float kTapEdgeMargin = 0.03f;

    void SetController(DragWheel* ctrl, int numb);
    // Pulse mode on or off; off sizes the letter by its distance from the centre slot again.
    void SetScale(bool Isscale);
    // The scale factor for a letter `deltaDegrees` from its centre angle.
    static float EnlargeFactor(float deltaDegrees);
    // Whether a world box lies on the camera's screen, kTapEdgeMargin inside its edges.
    static bool WhollyOnScreen(const qe::Bounds& box, const qe::Camera& camera);

    int number() const { return m_nNumber; }
    float centerRotate() const { return m_centerRotate; }
    const glm::vec3& baseScale() const { return m_baseScale; }
    bool isScale() const { return m_isScale; }

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

  private:
    void SizeByCentre(const DragWheel& wheel);

    qe::Ref<DragWheel> m_controller;
    int m_nNumber = 0;
    glm::vec3 m_baseScale{1.0f};
    glm::vec3 m_beginScale{1.0f};
    glm::vec3 m_endScale{1.0f};
    float m_centerRotate = 0.0f;
    float m_deltaRotate = 0.0f;
    bool m_isScale = false;
    glm::vec3 scale{0.0001f};
    bool m_hasBase = false;  // the base scale is taken on the first frame, before any sizing
};
