// The scene road over the real assets: the logo hands over to the intro, the intro waits for its
// animation, and a press (only one, however many) leads to the menu under a cover.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "game/audio/AudioManager.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/frame/IntroABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;

class SceneRoadTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
    }
    // Runs frames until `done` holds or `seconds` pass; returns the seconds it took.
    double RunUntil(const std::function<bool()>& done, double seconds) {
        double t = 0;
        for (; t < seconds && !done(); t += 1.0 / 60) Tick();
        return t;
    }
    void Tap() {
        engine().GetSystem<qe::InputSystem>()->driver().Tap({512, 600});
        Tick(2);
    }
};

TEST_F(SceneRoadTest, TheLogoPlaysThenTheIntroLoads) {
    ASSERT_TRUE(engine().LoadFirstScene());
    Tick();
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Logo");
    double took = RunUntil([&] { return engine().activeSceneName() == "QuiboABC_IntroScene"; }, 5);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_IntroScene");
    EXPECT_NEAR(took, 2.0, 0.2);  // the logo's animation is about two seconds
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

TEST_F(SceneRoadTest, TheIntroTakesOnePressOnceReadyAndLeadsToTheMenu) {
    UIControllerABC::m_isBackFromGame() = true;
    ASSERT_TRUE(engine().LoadScene("QuiboABC_IntroScene"));
    Tick();
    auto* intro = engine().Find("IntroABC")->GetComponent<IntroABC>();
    GameObject* play = engine().Find("PlayButton");
    EXPECT_EQ(play, nullptr) << "the play button waits for the animation";

    Tap();  // too early: ignored
    EXPECT_EQ(AudioManager::Instance()->CountWorker("Bonus-Item"), 0);
    RunUntil([&] { return intro->canPlay(); }, 6);
    ASSERT_TRUE(intro->canPlay());
    RunFor(1.0);  // let the opening cover lift: it closes over the intro for its first second

    Tap();
    Tap();  // a second quick press changes nothing
    EXPECT_EQ(AudioManager::Instance()->CountWorker("Bonus-Item"), 1);
    EXPECT_FALSE(intro->canPlay());
    // One second, then the cover closes, the loading state plays and the menu loads under it.
    double took = RunUntil([&] { return engine().activeSceneName() == "QuiboABC_Menu"; }, 6);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu");
    EXPECT_NEAR(took, 2.65, 0.3);
    EXPECT_FALSE(UIControllerABC::m_isBackFromGame());
    EXPECT_EQ(AudioManager::Instance()->CountWorker("Bonus-Item"), 0) << "one leave, one sound";
    RunFor(1.0);  // the menu asks for the cover to lift on its first frame
    EXPECT_TRUE(qe::EventSystem::Current()->enabled());
    CSceneTransitionManager* t = CSceneTransitionManager::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isTransiting());
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

TEST_F(SceneRoadTest, ChangingLetterRecordsItBeforeTheLessonLoads) {
    ASSERT_TRUE(engine().LoadScene("QuiboABC_IntroScene"));
    Tick();
    RunFor(1.5);
    SceneCtrlABC::Instance()->ChangSceneABC(7);
    EXPECT_EQ(SaveScene::Scene(), 7);
    EXPECT_EQ(SaveScene::strScene(), SceneCtrlABC::SCENE_NAME::QuiboABC_H);
}

}  // namespace
