// Screen-ratio classes and the camera fit on the screens children's devices have.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/Camera.h"
#include "game/util/CCameraMultipleResolution.h"
#include "game/util/ScreenMultiResolution.h"

namespace {

using R = CCameraMultipleResolution::ScreenRatioType;
using qe::GameObject;
using ScreenTest = qe::test::EngineTest;

// Sets fixed screen sizes and compares the ratio class, camera size, camera position and object
// scale with numbers worked out by hand. The class lookup is a plain function of width over
// height, so its test needs no engine. The other tests set the screen size first and build the
// objects afterwards, since the components read the screen when they start.
TEST(ScreenRatioTest, ClassesByWidthOverHeight) {
    // The last rows pin the limits: 4:3 ends between 1.343 and 1.345, and 1.79 already counts as
    // 39:18. 1280 × 800 is 1.6 and falls in the 16:9 class, while 2400 × 1080 is about 2.22 and
    // falls out at the top.
    struct Case {
        float ratio;
        R expect;
    } cases[] = {
        {1024.f / 768, R::R_4_3},  {1280.f / 800, R::R_16_9},   {1920.f / 1080, R::R_16_9},
        {2.0f, R::R_39_18},        {2340.f / 1080, R::R_39_18}, {2400.f / 1080, R::Others},
        {768.f / 1024, R::Others}, {1.343f, R::R_4_3},          {1.345f, R::R_16_9},
        {1.79f, R::R_39_18},
    };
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
    // In each row size and diff add up to 768, and y is minus diff: 576 + 192 = 768 with the
    // camera at -192.
    for (auto c : cases) {
        engine().SetScreenSize(c.w, c.h);
        GameObject* go = GameObject::Create("Main Camera");
        // Inactive while it is put together, so the move direction is set before the component
        // first runs.
        go->SetActive(false);
        auto* cam = go->AddComponent<qe::Camera>();
        auto* fit = go->AddComponent<CCameraMultipleResolution>();
        fit->p_MoveDirection = CCameraMultipleResolution::MoveDirection::DOWN;
        go->SetActive(true);
        EXPECT_NEAR(cam->orthographicSize(), c.size, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(fit->OrthographicDiff(), c.diff, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(go->transform().position().y, c.y, 0.01) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenTest, ScaleAndScreenHelpersPickByRatio) {
    struct Case {
        // The last two rows differ by 0.0001 in ratio, 1.7877 against 1.7878, and enclose the
        // switch from the 16:9 scale to the 19:9 one.
        int w, h;
        float expect;
    } cases[] = {{1024, 768, 43}, {17877, 10000, 169}, {17878, 10000, 199}};
    for (auto c : cases) {
        engine().SetScreenSize(c.w, c.h);
        GameObject* go = GameObject::Create("s");
        go->SetActive(false);
        auto* s = go->AddComponent<ScaleMultiResolution>();
        s->scaleRatio_4_3 = 43, s->scaleRatio_16_9 = 169, s->scaleRatio_19_9 = 199;
        go->SetActive(true);
        EXPECT_EQ(go->transform().localScale(), glm::vec3(c.expect)) << c.w;
    }
    // 4:3 is narrower than the 1.775 target: more height shown, listed objects grown to match.
    engine().SetScreenSize(1024, 768);
    GameObject* target = GameObject::Create("big");
    GameObject* camGo = GameObject::Create("cam");
    camGo->SetActive(false);
    auto* cam = camGo->AddComponent<qe::Camera>();
    auto* screen = camGo->AddComponent<ScreenMultiResolution>();
    // The list has to be filled before activation, which is when the objects in it are scaled.
    screen->ScaleObject = {qe::Ref<GameObject>(target)};
    camGo->SetActive(true);
    // f is 1.3333 / 1.775, about 0.751, so the size becomes 768 × 1.33125 = 1022.4 and the listed
    // object's scale 1.33125.
    float f = (4.0f / 3.0f) / 1.775f;
    EXPECT_NEAR(cam->orthographicSize(), 768 / f, 0.01);
    EXPECT_NEAR(target->transform().localScale().x, 1 / f, 1e-4);
    // 16:9 is not narrower: untouched.
    engine().SetScreenSize(1920, 1080);
    GameObject* wide = GameObject::Create("cam2");
    auto* cam2 = wide->AddComponent<qe::Camera>();
    wide->AddComponent<ScreenMultiResolution>();
    EXPECT_FLOAT_EQ(cam2->orthographicSize(), 768);
}

}  // namespace
