// Screen-ratio classes and the camera fit on the screens children's devices have.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/Camera.h"
#include "game/util/CCameraMultipleResolution.h"

namespace {

using R = CCameraMultipleResolution::ScreenRatioType;
using qe::GameObject;
using ScreenTest = qe::test::EngineTest;

// Checks how a width-to-height ratio is sorted into a screen class, then how a camera's size and
// position follow from the screen. The first test calls the classifier directly, while the second
// sets a screen size and activates a camera carrying the fitting component.
TEST(ScreenRatioTest, ClassesByWidthOverHeight) {
    struct Case {
        float ratio;
        R expect;
    } cases[] = {
        {1024.f / 768, R::R_4_3},  {1280.f / 800, R::R_16_9},   {1920.f / 1080, R::R_16_9},
        {2.0f, R::R_39_18},        {2340.f / 1080, R::R_39_18}, {2400.f / 1080, R::Others},
        {768.f / 1024, R::Others}, {1.343f, R::R_4_3},          {1.345f, R::R_16_9},
        {1.79f, R::R_39_18},
    };
    // Close pairs pin the limits: 1.343 and 1.345 fall in different classes, as do 1.778 and 1.79.
    // Portrait 0.75 belongs to Others.
    for (auto c : cases) EXPECT_EQ(CCameraMultipleResolution::RatioTypeOf(c.ratio), c.expect) << c.ratio;
}

TEST_F(ScreenTest, CameraFitsTheScreenAndShiftsDown) {
    struct Case {
        int w, h;
        float size, diff, y;
    } cases[] = {{1024, 768, 768, 0, 0},
                 {1920, 1080, 576, 192, -192},
                 {2340, 1080, 576, 192, -192},
                 {768, 1024, 768, 0, 0}};
    for (auto c : cases) {
        engine().SetScreenSize(c.w, c.h);
        GameObject* go = GameObject::Create("Main Camera");
        // Kept inactive until the direction is set, so the fit sees DOWN on activation.
        go->SetActive(false);
        auto* cam = go->AddComponent<qe::Camera>();
        auto* fit = go->AddComponent<CCameraMultipleResolution>();
        fit->p_MoveDirection = CCameraMultipleResolution::MoveDirection::DOWN;
        go->SetActive(true);
        EXPECT_NEAR(cam->orthographicSize(), c.size, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(fit->OrthographicDiff(), c.diff, 0.01) << c.w << "x" << c.h;
        // On 1920x1080 the size drops from 768 to 576, and moving down by the difference of 192
        // keeps the lower edge at -192 - 576 = -768.
        EXPECT_NEAR(go->transform().position().y, c.y, 0.01) << c.w << "x" << c.h;
    }
}

}  // namespace
