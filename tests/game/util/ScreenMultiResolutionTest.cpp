// The scale and screen helpers picked by the screen's ratio, and a resize re-adapting the running scene.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/render/Camera.h"
#include "game/util/CCameraMultipleResolution.h"
#include "game/util/ScreenMultiResolution.h"

namespace {

using qe::GameObject;
using ScreenTest = qe::test::EngineTest;

TEST_F(ScreenTest, ScaleAndScreenHelpersPickByRatio) {
    struct Case {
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
    screen->ScaleObject = {qe::Ref<GameObject>(target)};
    camGo->SetActive(true);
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

// What the adaptation components leave on screen, for comparing a scene adapted twice with a fresh one.
struct Adapted {
    float cameraSize, aspect;
    glm::vec3 cameraPosition, enlarged, byRatio;
};

struct AdaptedScene {
    GameObject* camera;
    GameObject* enlarged;
    GameObject* byRatio;

    static AdaptedScene Make() {
        AdaptedScene s;
        s.camera = GameObject::Create("Main Camera");
        s.camera->SetActive(false);
        s.camera->transform().SetPosition({10, 20, -10});
        s.camera->AddComponent<qe::Camera>();
        s.camera->AddComponent<CCameraMultipleResolution>()->p_MoveDirection =
            CCameraMultipleResolution::MoveDirection::LEFT_DOWN;
        s.enlarged = GameObject::Create("Enlarged");
        s.enlarged->transform().SetLocalScale(glm::vec3(2.0f));
        s.camera->AddComponent<ScreenMultiResolution>()->ScaleObject = {qe::Ref<GameObject>(s.enlarged)};
        s.byRatio = GameObject::Create("ByRatio");
        s.byRatio->SetActive(false);
        auto* scale = s.byRatio->AddComponent<ScaleMultiResolution>();
        scale->scaleRatio_4_3 = 0.5f, scale->scaleRatio_16_9 = 0.75f, scale->scaleRatio_19_9 = 0.9f;
        s.byRatio->AddComponent<ScreenResolutionABC>()->m_Camera =
            qe::Ref<qe::Camera>(s.camera->GetComponent<qe::Camera>());
        s.camera->SetActive(true);
        s.byRatio->SetActive(true);
        return s;
    }
    Adapted Read() const {
        auto* cam = camera->GetComponent<qe::Camera>();
        return {cam->orthographicSize(), cam->aspect(), camera->transform().position(),
                enlarged->transform().localScale(), byRatio->transform().localScale()};
    }
    void Destroy() const {
        for (GameObject* go : {camera, enlarged, byRatio}) qe::Engine::Current().DestroyImmediate(go);
    }
};

void ExpectSame(const Adapted& live, const Adapted& fresh, const std::string& where) {
    EXPECT_NEAR(live.cameraSize, fresh.cameraSize, 0.01) << where;
    EXPECT_NEAR(live.aspect, fresh.aspect, 1e-5) << where;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(live.cameraPosition[i], fresh.cameraPosition[i], 0.01) << where << " camera axis " << i;
        EXPECT_NEAR(live.enlarged[i], fresh.enlarged[i], 1e-4) << where << " enlarged axis " << i;
        EXPECT_NEAR(live.byRatio[i], fresh.byRatio[i], 1e-5) << where << " by-ratio axis " << i;
    }
}

// A resized window or a full-screen toggle adapts the running scene at once, to exactly what a scene
// started on the new screen would show, however many times the size changes and back.
TEST_F(ScreenTest, AResizeReadaptsTheRunningSceneAtOnce) {
    engine().SetScreenSize(1024, 768);
    AdaptedScene live = AdaptedScene::Make();
    Tick();
    // Something else moves the camera after it was adapted; that move must survive re-adaptation.
    live.camera->transform().SetPosition(live.camera->transform().position() + glm::vec3(0, 5, 0));
    const int sizes[][2] = {{1920, 1080}, {1560, 720}, {1280, 800}, {1024, 768}, {768, 1024}, {1600, 900}};
    for (auto [w, h] : sizes) {
        const std::string where = std::to_string(w) + "x" + std::to_string(h);
        engine().SetScreenSize(w, h);
        Adapted now = live.Read();  // no frame has run since the change
        AdaptedScene fresh = AdaptedScene::Make();
        Tick();
        Adapted expect = fresh.Read();
        expect.cameraPosition.y += 5;
        ExpectSame(now, expect, where);
        fresh.Destroy();
    }
    // Once the scene is gone, a change reaches nothing of it.
    live.Destroy();
    engine().SetScreenSize(1024, 768);
    Tick();
}

}  // namespace
