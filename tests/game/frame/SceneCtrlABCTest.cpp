// The scene controller's letter names, the letter a run starts at, and where the child goes back
// to when a scene cannot be loaded.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/ui/UIControllerABC.h"

namespace {

using FrameTest = qe::test::EngineTest;

TEST_F(FrameTest, LetterNamesAndTheCurrentLetterStartAtA) {
    EXPECT_EQ(SceneCtrlABC::ToName(SceneCtrlABC::SCENE_NAME::QuiboABC_A), "QuiboABC_A");
    EXPECT_EQ(SceneCtrlABC::ToName(SceneCtrlABC::SCENE_NAME::QuiboABC_Z), "QuiboABC_Z");
    EXPECT_EQ(SaveScene::Scene(), 0);
    EXPECT_EQ(SaveScene::strScene(), SceneCtrlABC::SCENE_NAME::QuiboABC_A);
    SaveScene::Scene() = 5;
    // A new run forgets the letter.
    engine_.reset();
    engine_ = std::make_unique<qe::Engine>(Options());
    EXPECT_EQ(SaveScene::Scene(), 0);
}

TEST_F(FrameTest, AFailedSceneGoesBackToTheIntroOrTheMenuAndNeverToTheLogo) {
    struct Case {
        const char* failed;
        const char* lastLoaded;
        const char* back;  // empty: nowhere
    } cases[] = {
        {"QuiboABC_Menu", "QuiboABC_IntroScene", "QuiboABC_IntroScene"},  // the intro's play button
        {"QuiboABC_Gameplay", "QuiboABC_Menu", "QuiboABC_Menu"},          // the wheel
        {"QuiboABC_Gameplay", "QuiboABC_Gameplay", "QuiboABC_Menu"},      // next, previous, again
        {"QuiboABC_IntroScene", "QuiboABC_Gameplay", "QuiboABC_Menu"},    // home
        {"QuiboABC_Menu", "QuiboABC_Gameplay", "QuiboABC_IntroScene"},    // the lesson's menu button
        {"QuiboABC_IntroScene", "QuiboABC_Logo", ""},                     // the logo would go round again
        {"QuiboABC_IntroScene", "QuiboABC_IntroScene", ""},
        {"QuiboABC_Menu", "SomeOtherScene", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failed) + " after " + c.lastLoaded);
        UIControllerABC::m_isBackFromGame() = std::string(c.back) != "QuiboABC_Menu";
        EXPECT_EQ(SceneCtrlABC::SceneToFallBackTo(c.failed, c.lastLoaded), c.back);
        // The menu gone back to shows its wheel at once, as after a lesson; the intro starts afresh.
        const std::string back = c.back;
        if (!back.empty()) {
            EXPECT_EQ(UIControllerABC::m_isBackFromGame(), back == "QuiboABC_Menu");
        }
    }
}

}  // namespace
