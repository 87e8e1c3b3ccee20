// The menu over the real assets, driven by real pointer input: a tap skips the opening, the wheel
// spins in to A, a drag turns it and the release snaps a letter into the slot, and a tapped balloon
// pops and asks for its lesson 2.3 seconds later, and that letter's lesson opens.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundInScene.h"
#include "game/audio/SoundManagerABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/GameCharacterController.h"
#include "game/menu/DragWheel.h"
#include "game/menu/Menu.h"

namespace {

using qe::GameObject;

class MenuRoadTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        // Not yet in the build list, so it is built from its file rather than loaded by name.
        ASSERT_TRUE(qe::SceneLoader::LoadSceneFile(
            engine(), std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/QuiboABC_Menu.scene.json"));
        Tick();
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    // Where a letter's balloon-and-letter touch area is on the screen.
    glm::vec2 ScreenOf(GameObject* letter) {
        glm::vec3 p = letter->transform().position() + glm::vec3(0, 150, 0);
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    DragWheel* Wheel() {
        GameObject* go = engine().Find("Wheel");
        return go ? go->GetComponent<DragWheel>() : nullptr;
    }
};

TEST_F(MenuRoadTest, SkipTheOpeningSpinDragSnapAndTapABalloon) {
    ASSERT_NE(Menu::Instance(), nullptr);
    ASSERT_NE(SoundInScene::Instance(), nullptr);
    ASSERT_NE(SoundManagerABC::Instance(), nullptr) << "the persistent table is in place before any lesson";
    Tick(3);
    Pointer().Tap({512, 100});
    Tick(3);
    EXPECT_EQ(Menu::Instance()->currentState(), Menu::state::MENU);
    DragWheel* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    RunFor(7.5);
    ASSERT_TRUE(wheel->canClick());
    EXPECT_NEAR(wheel->rotation(), 13.8f, 1e-3f);

    // A finger drags across the top of the wheel to the right and lets go still moving.
    Pointer().Drag({300, 420}, {700, 420}, 12);
    RunFor(1.5);
    float deviation = 99.0f;
    const int centred = wheel->CheckCenter(deviation);
    EXPECT_NE(wheel->rotation(), 13.8f) << "the drag turned the wheel";
    EXPECT_LT(std::abs(deviation), 1e-3f) << "a letter stands exactly in the slot";
    EXPECT_FALSE(wheel->isDone());

    // Tap the letter to the right of the centred one.
    const int chosen = (centred + 1) % 26;
    GameObject* letter = engine().Find("Wheel")->transform().Find(std::to_string(chosen))->gameObject();
    Pointer().Tap(ScreenOf(letter));
    Tick(3);
    ASSERT_TRUE(wheel->isDone()) << "letter " << chosen;
    auto* pop = letter->transform().Find("Balloon")->gameObject()->GetComponent<qe::AudioSource>();
    ASSERT_NE(pop, nullptr);
    EXPECT_TRUE(pop->isPlaying());
    EXPECT_EQ(pop->clip->name(), "Balloon-Pop");

    const int before = SaveScene::Scene();
    RunFor(2.1);
    EXPECT_EQ(SaveScene::Scene(), before) << "not yet";
    RunFor(0.3);
    EXPECT_EQ(SaveScene::Scene(), chosen);
    // The lesson is in the build: the cover closes, the gameplay scene replaces the menu and clones
    // the tapped letter's lesson, once.
    EXPECT_EQ(log_.count(qe::LogLevel::Error, "is not in the build"), 0u) << log_.text();
    auto lessons = [&] {
        std::vector<GameCharacterController*> found;
        for (GameObject* root : engine().RootObjects())
            if (auto* c = root->GetComponent<GameCharacterController>()) found.push_back(c);
        return found;
    };
    for (int i = 0; i < 8 * 60 && lessons().empty(); ++i) Tick();
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Gameplay");
    ASSERT_EQ(lessons().size(), 1u) << log_.text();
    EXPECT_EQ(lessons()[0]->m_SceneName, static_cast<SceneCtrlABC::SCENE_NAME>(chosen));
    RunFor(2.0);
    EXPECT_EQ(lessons().size(), 1u);
}

}  // namespace
