// Adapts the camera to the screen's aspect ratio when a scene starts, and again whenever the screen
// changes size: classifies the ratio, fits the orthographic size and can shift the camera so one edge
// of the 4:3 layout stays in place.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ComponentType.h"
#include "game/util/ScreenSizeFollower.h"

namespace qe {
class Camera;
}

class CCameraMultipleResolution : public qe::Component {
    QE_COMPONENT(CCameraMultipleResolution, qe::Component)
  public:
    enum class ScreenRatioType : int { R_4_3 = 0, R_16_9 = 1, R_39_18 = 2, Others = 3 };
    enum class MoveDirection : int {
        NONE = 0,
        UP = 1,
        DOWN = 2,
        LEFT = 3,
        RIGHT = 4,
        LEFT_UP = 5,
        LEFT_DOWN = 6,
        RIGHT_UP = 7,
        RIGHT_DOWN = 8
    };

    glm::vec2 p_OrthographicSizeRangeV2{576.0f, 768.0f};
    glm::vec2 p_TargetAspectRatioV2{4.0f, 3.0f};
    glm::vec3 p_Ratio_4_3_CustomPos{0.0f};
    glm::vec3 p_Ratio_16_9_CustomPos{0.0f};
    glm::vec3 p_Ratio_39_18_CustomPos{0.0f};
    bool p_IsCustomPos = false;
    float p_TargetOrthographicSize = 768.0f;
    MoveDirection p_MoveDirection = MoveDirection::NONE;

    static ScreenRatioType GetCurrentRatioType();
    static ScreenRatioType RatioTypeOf(float ratio);
    static float GetCurrentAspectRatio();
    float GetTargetAspectRatio() const { return p_TargetAspectRatioV2.x / p_TargetAspectRatioV2.y; }
    static bool IsEqualFloat(float a, float b, float epsilon) { return b >= a - epsilon && b <= a + epsilon; }
    static bool IsGreaterFloat(float a, float b, float epsilon) { return b <= a - epsilon; }
    static bool IsLesserFloat(float a, float b, float epsilon) { return b >= a + epsilon; }

    void Awake() override;
    void OnDestroy() override { m_ScreenFollower.Stop(); }
    void Init();
    void AdjustOrthorgraphicSize();
    void MoveCamera();

    float OrthographicDiff() const { return m_OrthographicDiff; }
    ScreenRatioType ScreenRatio_Type() const { return m_CurScreenRatioType; }

  private:
    qe::Ref<qe::Camera> m_MainCamera;
    ScreenRatioType m_CurScreenRatioType = ScreenRatioType::R_4_3;
    float m_OrthographicDiff = 0.0f;
    float m_WidthSizeDiff = 0.0f;
    // What the last adaptation moved the camera by, taken back before adapting to a new screen so the
    // shifts never add up (and a move made by anything else in between is kept).
    glm::vec3 m_AppliedShift{0.0f};
    ScreenSizeFollower m_ScreenFollower;

    void Adapt();
};
