// The menu over the real assets, driven by real pointer input: a tap skips the opening, the wheel
// spins in to A, a drag turns it and the release snaps a letter into the slot, and a tapped balloon
// pops and asks for its lesson 2.3 seconds later, and that letter's lesson opens; clumsy input never
// leaves the slot empty nor asks for two lessons, and the chosen letter lands, then falls through the
// ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundInScene.h"
#include "game/audio/SoundManagerABC.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/lesson/GameCharacterController.h"
#include "game/menu/DragWheel.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuCharacter.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;

class MenuRoadTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
    }
    // Opens the menu as the play button does, or as the menu button of a lesson does (no opening,
    // no spin: the wheel stands at once on the letter last played).
    void Open(bool backFromLesson = false, int lastLetter = 0) {
        UIControllerABC::m_isBackFromGame() = backFromLesson;
        SaveScene::Scene() = lastLetter;
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Menu"));
        RunFor(0.1);  // the wheel builds its ring a moment after the menu shows
    }
    qe::PointerDriver& Pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    glm::vec2 ScreenOfWorld(const glm::vec3& p) {
        glm::vec3 s = qe::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // Where a letter's balloon-and-letter touch area is on the screen.
    glm::vec2 ScreenOf(GameObject* letter) {
        return ScreenOfWorld(letter->transform().position() + glm::vec3(0, 150, 0));
    }
    DragWheel* Wheel() {
        GameObject* go = engine().Find("Wheel");
        return go ? go->GetComponent<DragWheel>() : nullptr;
    }
    GameObject* Letter(int i) {
        return engine().Find("Wheel")->transform().Find(std::to_string(i))->gameObject();
    }
    // Counts the lessons the balloons ask for (each raises OnFinish just before asking).
    void CountLessons() {
        for (auto& character : Wheel()->letters())
            if (MenuCharacter* c = character.get())
                c->OnFinish.connect(c->gameObject(), [this] { ++lessons_; });
    }
    // A finger of its own, for touches beside the pointer's.
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = screen.x / 1024.0f;
        e.tfinger.y = screen.y / 768.0f;
        engine().GetSystem<qe::InputSystem>()->HandleSdlEvent(e);
    }

    int lessons_ = 0;
};

TEST_F(MenuRoadTest, SkipTheOpeningSpinDragSnapAndTapABalloon) {
    Open();
    ASSERT_NE(Menu::Instance(), nullptr);
    ASSERT_NE(SoundInScene::Instance(), nullptr);
    ASSERT_NE(SoundManagerABC::Instance(), nullptr) << "the persistent table is in place before any lesson";
    Tick(3);
    Pointer().Tap({512, 100});
    Tick(3);
    EXPECT_EQ(Menu::Instance()->currentState(), Menu::state::MENU);
    DragWheel* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    RunFor(1.0);
    // A tap on A while the wheel spins in chooses nothing.
    Pointer().Tap(ScreenOf(Letter(0)));
    RunFor(6.5);
    EXPECT_FALSE(wheel->isDone());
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
    GameObject* letter = Letter(chosen);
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

TEST_F(MenuRoadTest, BadInputNeverLeavesTheSlotEmptyNorAsksForTwoLessons) {
    struct Case {
        const char* what;
        int lessons;  // lessons asked for: at most the one a clean tap chooses
    } cases[] = {
        {"a drag that leaves the wheel and the screen and comes to rest there", 0},
        {"a very fast flick", 0},
        {"a tap on the wheel's hub", 0},
        {"a tap on a letter cut by the screen's edge", 0},
        {"a second finger tapping a letter while the first turns the wheel", 0},
        {"two fingers tapping two letters at once", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lessons_ = 0;
        Open(true, 0);
        DragWheel* wheel = Wheel();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(wheel->canClick());
        CountLessons();
        const glm::vec2 hub = ScreenOfWorld({240, -650, 0});
        const std::string what = c.what;
        if (what.find("leaves the wheel") != std::string::npos) {
            Pointer().Down({300, 300});
            Pointer().MoveTo({700, -400}, 12);
            Pointer().Wait(3);
            Pointer().Up();
        } else if (what.find("flick") != std::string::npos) {
            Pointer().Drag({60, 400}, {980, 380}, 2);
        } else if (what.find("hub") != std::string::npos) {
            Pointer().Tap(hub);
        } else if (what.find("cut by") != std::string::npos) {
            // A letter whose middle is on the screen but whose touch area is not all there.
            GameObject* cut = nullptr;
            for (int i = 0; i < 26 && !cut; ++i) {
                glm::vec2 at = ScreenOf(Letter(i));
                bool inside = at.x > 0 && at.y > 0 && at.x < 1024 && at.y < 768;
                if (inside && !Letter(i)->GetComponent<qe::Collider2D>()->enabled()) cut = Letter(i);
            }
            ASSERT_NE(cut, nullptr) << "some letter stands at the edge of a 4:3 screen";
            Pointer().Tap(ScreenOf(cut));
        } else if (what.find("second finger") != std::string::npos) {
            Finger(SDL_FINGERDOWN, 1, hub);
            Tick();
            Finger(SDL_FINGERMOTION, 1, hub + glm::vec2(-150, 0));
            Finger(SDL_FINGERDOWN, 2, ScreenOf(Letter(1)));
            Tick();
            Finger(SDL_FINGERUP, 2, ScreenOf(Letter(1)));
            Finger(SDL_FINGERMOTION, 1, hub + glm::vec2(-300, 0));
            Tick();
            Finger(SDL_FINGERUP, 1, hub + glm::vec2(-300, 0));
        } else {
            Finger(SDL_FINGERDOWN, 1, ScreenOf(Letter(0)));
            Finger(SDL_FINGERDOWN, 2, ScreenOf(Letter(1)));
            Tick();
            Finger(SDL_FINGERUP, 1, ScreenOf(Letter(0)));
            Finger(SDL_FINGERUP, 2, ScreenOf(Letter(1)));
        }
        RunFor(3.0);
        float deviation = 99.0f;
        const int centred = wheel->CheckCenter(deviation);
        EXPECT_LT(std::abs(deviation), 1e-3f)
            << "letter " << centred << " stands in the slot; the wheel reads " << wheel->rotation();
        EXPECT_EQ(lessons_, c.lessons);
        if (c.lessons == 1) {
            EXPECT_EQ(SaveScene::Scene(), 0) << "the first finger's letter";
        }
        EXPECT_EQ(wheel->isDone(), c.lessons == 1);
    }
}

TEST_F(MenuRoadTest, TheChosenLetterLandsOnItsPadThenFallsThroughAndOutOfSight) {
    Open(true, 2);  // back from the lesson of C: C stands in the slot
    DragWheel* wheel = Wheel();
    ASSERT_NE(wheel, nullptr);
    for (int i = 0; i < 26; ++i) {
        auto* character = Letter(i)->GetComponent<MenuCharacter>();
        for (GameObject* eye : {character->m_eye1.get(), character->m_eye2.get()}) {
            ASSERT_NE(eye, nullptr) << "letter " << i << " has both eyes";
            auto* animator = eye->GetComponent<qe::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_FALSE(animator->enabled()) << "letter " << i << ": the eyes sleep until the pop";
        }
    }
    GameObject* c = Letter(2);
    const float standing = c->transform().position().y;
    Pointer().Tap(ScreenOf(c));
    Tick(2);
    ASSERT_TRUE(wheel->isDone());
    auto* eye = c->GetComponent<MenuCharacter>()->m_eye1.get();
    ASSERT_NE(eye->GetComponent<qe::AudioSource>(), nullptr);
    EXPECT_EQ(eye->GetComponent<qe::AudioSource>()->clip->name(), "Question");
    RunFor(0.5);
    EXPECT_TRUE(eye->GetComponent<qe::Animator>()->enabled());
    RunFor(0.65);  // 1.2 s: off the wheel, standing on its pad
    ASSERT_NE(c->GetComponent<qe::Rigidbody2D>(), nullptr);
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_NEAR(c->transform().position().y, standing, 15.0f) << "it rests where it stood";
    EXPECT_NEAR(c->transform().eulerAngles().z, 0.0f, 1e-3f) << "upright";
    RunFor(0.3);  // 1.5 s: through the pad and wholly below the screen's lower edge (y = -768)
    EXPECT_LT(c->transform().position().y, -768.0f - 250.0f);
}

}  // namespace
