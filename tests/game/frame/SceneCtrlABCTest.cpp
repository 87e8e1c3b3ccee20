// The scene controller's letter names and the letter a run starts at.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/frame/SceneCtrlABC.h"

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

}  // namespace
