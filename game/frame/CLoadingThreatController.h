// A sea threat on the loading cover: walks a drawn path (looping, back and forth or once), and a fin
// rises out of the water first. Its water chunk takes the transition colour.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class CLoadingThreatController : public qe::Component {
    QE_COMPONENT(CLoadingThreatController, qe::Component)
  public:
    enum class ThreatType : int { Dorsal_Fin = 0, Hungry_Shark = 1, Tentacle = 2 };
    enum class MovementType : int { Continuous = 0, Yoyo = 1, Once = 2 };
    static constexpr float kRiseSeconds = 0.35f;
    // Within 2 units a path point counts as reached (compared squared).
    static constexpr float kReachedDistanceSq = 4.0f;

    // Switches the threat and its water chunk (which a fin keeps beside it, not inside it) together.
    void EnableGO(bool enable);
    void SetPathPoints(std::vector<glm::vec2> points) { m_PathPointList = std::move(points); }
    void SetWaterChunkColor(const qe::Color& newColor);
    void ResetData();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    MovementType m_MovementType = MovementType::Continuous;
    ThreatType m_ThreatType = ThreatType::Dorsal_Fin;
    float m_MovementSpeed = 400.0f;
    float m_MovementOffsetY = 0.0f;

    qe::Ref<qe::RectTransform> m_ThreatRectTrans;
    qe::Ref<qe::RectTransform> m_WaterChunkRectTrans;
    qe::Ref<qe::Image> m_WaterChunkImg;
    qe::Ref<qe::Image> m_WaterCoverImg;
    std::vector<glm::vec2> m_PathPointList;
    glm::vec3 m_DefaultThreatAnchorPos{0.0f};
    glm::vec3 m_DefaultWaterAnchorPos{0.0f};
    qe::Tweener m_StartMovementTweener;
    bool m_StartMovement = false;
    int m_PathPointIndex = 0;
    int m_MovementIndexDir = 1;

  private:
    void Move();
    void MoveChunkBeside(qe::RectTransform& chunk);
};
