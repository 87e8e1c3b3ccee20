// Screen-ratio classes and the camera fit.
#include "game/util/CCameraMultipleResolution.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

// Fits an orthographic camera to the screen's shape and can move it to suit. Awake runs Adapt once
// and hands it to the screen follower for later size changes. Adapt takes back its last shift,
// then calls Init, AdjustOrthorgraphicSize and MoveCamera in that order, because the move uses the
// ratio class from Init and the differences from the size step.
QE_REGISTER_COMPONENT(CCameraMultipleResolution)

void CCameraMultipleResolution::Bind(qe::TypeBuilder<CCameraMultipleResolution>& t) {
    using C = CCameraMultipleResolution;
    t.Field("p_OrthographicSizeRangeV2", &C::p_OrthographicSizeRangeV2)
        .Field("p_TargetAspectRatioV2", &C::p_TargetAspectRatioV2)
        .Field("p_Ratio_4_3_CustomPos", &C::p_Ratio_4_3_CustomPos)
        .Field("p_Ratio_16_9_CustomPos", &C::p_Ratio_16_9_CustomPos)
        .Field("p_Ratio_39_18_CustomPos", &C::p_Ratio_39_18_CustomPos)
        .Field("p_IsCustomPos", &C::p_IsCustomPos)
        .Field("p_TargetOrthographicSize", &C::p_TargetOrthographicSize)
        .Field("p_MoveDirection", &C::p_MoveDirection);
}

namespace {
// The constant exists so that its initialiser registers the names during static initialisation.
// The numbers must match the values of MoveDirection in the header.
[[maybe_unused]] const bool kNames = [] {
    qe::RegisterEnumNames(typeid(CCameraMultipleResolution::MoveDirection), {{"NONE", 0},
                                                                             {"UP", 1},
                                                                             {"DOWN", 2},
                                                                             {"LEFT", 3},
                                                                             {"RIGHT", 4},
                                                                             {"LEFT_UP", 5},
                                                                             {"LEFT_DOWN", 6},
                                                                             {"RIGHT_UP", 7},
                                                                             {"RIGHT_DOWN", 8}});
    return true;
}();
}  // namespace

float CCameraMultipleResolution::GetCurrentAspectRatio() {
    qe::Engine& e = qe::Engine::Current();
    // A height of 0 gives 0 instead of a division by zero; RatioTypeOf then answers Others and
    // AdjustOrthorgraphicSize leaves the camera alone.
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight())
                                : 0.0f;
}

CCameraMultipleResolution::ScreenRatioType CCameraMultipleResolution::RatioTypeOf(float r) {
    const float r43 = 4.0f / 3.0f, r169 = 16.0f / 9.0f, r3918 = 39.0f / 18.0f;
    // A ratio matches a class within 0.01, and one lying between two classes goes to the wider:
    // 1.5 is R_16_9 and 2.0 is R_39_18. Ratios outside the whole span, such as 1.25 or 2.3, are
    // Others.
    const float lo = r - 0.01f, hi = r + 0.01f;
    if (lo <= r43 && r43 <= hi) return ScreenRatioType::R_4_3;
    if ((lo <= r169 && r169 <= hi) || (lo >= r43 && hi <= r169)) return ScreenRatioType::R_16_9;
    if ((lo <= r3918 && r3918 <= hi) || (lo >= r169 && hi <= r3918)) return ScreenRatioType::R_39_18;
    return ScreenRatioType::Others;
}

CCameraMultipleResolution::ScreenRatioType CCameraMultipleResolution::GetCurrentRatioType() {
    return RatioTypeOf(GetCurrentAspectRatio());
}

void CCameraMultipleResolution::Awake() {
    Adapt();
    m_ScreenFollower.Follow(this, &CCameraMultipleResolution::Adapt);
}

void CCameraMultipleResolution::Adapt() {
    transform().SetPosition(transform().position() - m_AppliedShift);
    // Measured after the old shift is undone, so m_AppliedShift holds the whole new move, custom
    // positions included. With an upward shift of 192 from y 0, the next run goes from 192 back to
    // 0 and up to 192 again, not to 384.
    glm::vec3 before = transform().position();
    Init();
    AdjustOrthorgraphicSize();
    MoveCamera();
    m_AppliedShift = transform().position() - before;
}

void CCameraMultipleResolution::Init() {
    m_MainCamera = gameObject()->GetComponent<qe::Camera>();
    m_CurScreenRatioType = GetCurrentRatioType();
}

void CCameraMultipleResolution::AdjustOrthorgraphicSize() {
    qe::Camera* cam = m_MainCamera.get();
    if (!cam) return;
    float screen = GetCurrentAspectRatio();
    if (screen <= 0.0f) return;
    // With the default values a 16:9 screen gives k = 0.75 and size 768 * 0.75 = 576, so
    // m_OrthographicDiff is 192. A 39:18 screen would get about 473 and is clamped to 576. The
    // range needs x no greater than y, or std::clamp is undefined.
    float k = GetTargetAspectRatio() / screen;
    float size =
        std::clamp(p_TargetOrthographicSize * k, p_OrthographicSizeRangeV2.x, p_OrthographicSizeRangeV2.y);
    cam->SetOrthographicSize(size);
    m_OrthographicDiff = std::fabs(p_TargetOrthographicSize - size);
    m_WidthSizeDiff = std::fabs((1.0f - k) * static_cast<float>(qe::Engine::Current().screenWidth()));
}

void CCameraMultipleResolution::MoveCamera() {
    glm::vec3 p = transform().position();
    float up = m_OrthographicDiff, side = m_WidthSizeDiff;
    switch (p_MoveDirection) {
        case MoveDirection::NONE:
            // Custom positions count only when no direction is set, and a ratio of class Others
            // keeps the present position.
            if (!p_IsCustomPos) return;
            switch (m_CurScreenRatioType) {
                case ScreenRatioType::R_4_3:
                    p = p_Ratio_4_3_CustomPos;
                    break;
                case ScreenRatioType::R_16_9:
                    p = p_Ratio_16_9_CustomPos;
                    break;
                case ScreenRatioType::R_39_18:
                    p = p_Ratio_39_18_CustomPos;
                    break;
                case ScreenRatioType::Others:
                    return;
            }
            break;
        case MoveDirection::UP:
            // With the default sizes on 16:9 the top edge stays put: 192 + 576 = 768, the same as
            // size 768 at height 0.
            p.y += up;
            break;
        case MoveDirection::DOWN:
            p.y -= up;
            break;
        case MoveDirection::LEFT:
            p.x -= side;
            break;
        case MoveDirection::RIGHT:
            p.x += side;
            break;
        case MoveDirection::LEFT_UP:
            p.x -= side, p.y += up;
            break;
        case MoveDirection::LEFT_DOWN:
            p.x -= side, p.y -= up;
            break;
        case MoveDirection::RIGHT_UP:
            p.x += side, p.y += up;
            break;
        case MoveDirection::RIGHT_DOWN:
            p.x += side, p.y -= up;
            break;
    }
    transform().SetPosition(p);
}
