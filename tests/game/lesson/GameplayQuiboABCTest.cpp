// Loading the lesson of the current letter into the gameplay scene, and what happens without one.
#include <gtest/gtest.h>

#include "LessonRoadFixture.h"

namespace lesson_test {
namespace {

// Each scene test goes through OpenLesson, which stores the letter before loading the gameplay
// scene and then runs one second, so the checks see the state after the clone.
class GameplayQuiboABCTest : public LessonRoadTest {};

TEST_F(GameplayQuiboABCTest, TheTemplateIsNamedAfterTheLetter) {
    // Letters count from 0, so 2 gives C and 25 gives Z, the last.
    const std::vector<std::pair<int, const char*>> cases = {{0, "Prefabs/Gameplay/QuiboABC_A"},
                                                            {2, "Prefabs/Gameplay/QuiboABC_C"},
                                                            {25, "Prefabs/Gameplay/QuiboABC_Z"}};
    for (const auto& [letter, path] : cases) EXPECT_EQ(GameplayQuiboABC::TemplatePath(letter), path);
}

// Letter 12 is M, which has a template in the fixture's data folder. Lessons() counts root
// objects, so a second clone there would make it 2.
TEST_F(GameplayQuiboABCTest, TheGameplaySceneClonesTheCurrentLettersLessonOnce) {
    OpenLesson(12);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Gameplay");
    ASSERT_EQ(Lessons(), 1);
    GameCharacterController* c = GameCharacterController::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_SceneName, SceneCtrlABC::SCENE_NAME::QuiboABC_M);
    EXPECT_TRUE(c->gameObject()->activeInHierarchy());
    EXPECT_TRUE(qe::EventSystem::Current()->enabled()) << "its controller lifted the cover";
}

// Letter 5 is F, which the fixture gives no template. The further 1.5 seconds leave time for the
// cover to close and the menu to load.
TEST_F(GameplayQuiboABCTest, WithoutALessonForTheLetterTheGameGoesBackToTheWheel) {
    OpenLesson(5);
    EXPECT_EQ(log_.count(qe::LogLevel::Error, "Prefabs/Gameplay/QuiboABC_F"), 1u);
    EXPECT_EQ(Lessons(), 0);
    RunFor(1.5);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu") << log_.text();
}

}  // namespace
}  // namespace lesson_test
