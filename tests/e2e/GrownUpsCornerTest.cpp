// The grown-ups' corner over a real lesson, through the pointer: the lock and a grown-up's answers
// open it, the lesson stands still at the moment of the lock (pictures, time and sounds) for as long
// as it is open, and takes up again from there when it closes; a wrong answer gives the lesson back
// at once; Leave the game ends the run; once the daily time is up it offers more.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "GrownUpAtTheGate.h"
#include "LessonPointerFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/config/GrownUps.h"
#include "game/ui/UIGrownUpsCorner.h"

namespace {

using qe::GameObject;

// Where everything of the game is and what its sounds have played, the overlay left out (the gate
// and the corner move while the game stands still).
struct Moment {
    double gameTime = 0.0;
    std::map<std::string, glm::vec3> places;
    std::map<std::string, int> sounds;  // sample frames played by each playing or paused source

    std::string Differences(const Moment& other) const {
        std::ostringstream out;
        if (gameTime != other.gameTime) out << "game time " << gameTime << " -> " << other.gameTime << "\n";
        for (const auto& [path, at] : places) {
            auto it = other.places.find(path);
            if (it == other.places.end())
                out << path << " is gone\n";
            else if (it->second != at)
                out << path << " moved by " << it->second.x - at.x << ", " << it->second.y - at.y << "\n";
        }
        for (const auto& [path, frames] : sounds) {
            auto it = other.sounds.find(path);
            if (it == other.sounds.end() || it->second != frames)
                out << "the sound of " << path << " went on\n";
        }
        return out.str();
    }
};

void Collect(GameObject* go, const std::string& prefix, Moment& m) {
    if (!go->activeInHierarchy() || go->name() == "UIControllerABC") return;
    const std::string path =
        prefix + "/" + go->name() + "#" + std::to_string(go->transform().GetSiblingIndex());
    m.places[path] = go->transform().position();
    // The audio manager's one-shots (a tap's pop) play out by design; everything else waits.
    const bool manager = go->GetComponent<AudioManager>() != nullptr;
    int n = 0;
    for (qe::AudioSource* s : go->GetComponents<qe::AudioSource>()) {
        ++n;
        if ((s->isPlaying() || s->isPaused()) && !(manager && !s->loop))
            m.sounds[path + "~" + std::to_string(n)] = s->timeSamples();
    }
    for (qe::Transform* child : go->transform().children()) Collect(child->gameObject(), path, m);
}

class GrownUpsCornerTest : public qe::test::LessonPointerTest {
  protected:
    Moment Now() {
        Moment m;
        m.gameTime = engine().time().time;
        for (GameObject* root : engine().RootObjects()) Collect(root, "", m);
        return m;
    }
    qe::test::GrownUpAtTheGate GrownUp() {
        return qe::test::GrownUpAtTheGate(engine(), [this] { Tick(); });
    }
    GameObject* Board() {
        qe::Transform* corner = engine().Find("UIControllerABC")->transform().Find("GrownUpsCorner");
        qe::Transform* t = corner ? corner->Find("Board") : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // A lesson of C with its pieces in the air: moving pictures, a routine waiting, sounds playing.
    void MidLesson() {
        StartLesson(2, 11);
        ASSERT_TRUE(RunUntil([] { return SceneOne::Instance() != nullptr; }, 3.0));
        RunFor(3.2);
    }
};

TEST_F(GrownUpsCornerTest, TheLessonStandsStillWhileTheCornerIsOpenAndGoesOnFromThatMoment) {
    MidLesson();
    qe::test::GrownUpAtTheGate grownUp = GrownUp();
    grownUp.Tap("ParentExit");
    // From the lock's tap nothing of the lesson moves.
    const Moment atTheLock = Now();
    ASSERT_FALSE(atTheLock.sounds.empty()) << "the moment should catch a voice or a loop playing";
    grownUp.Frames(200);
    ASSERT_TRUE(grownUp.Gate()->gameObject()->activeSelf());
    EXPECT_EQ(atTheLock.Differences(Now()), "") << "behind the gate";
    grownUp.Tap("ParentGate/Dialog/Close");
    grownUp.Frames(2);
    EXPECT_GT(Now().gameTime, atTheLock.gameTime) << "the gate closed without an answer: play goes on";

    grownUp.Tap("ParentExit");
    const Moment before = Now();
    ASSERT_TRUE(grownUp.AnswerTheGate());
    ASSERT_TRUE(Board()->activeSelf()) << "four right answers open the corner";
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/Settings");
    grownUp.Tap("GrownUpsCorner/Board/Panel/Settings/Back");
    // A key a grown-up's keyboard sends meanwhile is not the child's "next letter".
    for (bool down : {true, false}) {
        SDL_Event key{};
        key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        key.key.keysym.sym = SDLK_RIGHT;
        engine().GetSystem<qe::InputSystem>()->HandleSdlEvent(key);
        grownUp.Frames(1);
    }
    grownUp.Seconds(5.0);
    EXPECT_EQ(before.Differences(Now()), "");
    EXPECT_EQ(SaveScene::Scene(), 2);
    EXPECT_EQ(qe::Time::timeScale(), 0.0f);

    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/Close");
    EXPECT_FALSE(Board()->activeSelf());
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    grownUp.Seconds(0.5);
    EXPECT_NEAR(Now().gameTime - before.gameTime, 0.5, 0.1)
        << "the lesson's time goes on from where it stopped";
    // The jumps that were in the air when the lock was tapped come down, and the pieces can be dragged.
    ASSERT_NE(PlayToLoosePieces(), nullptr);
}

TEST_F(GrownUpsCornerTest, AWrongAnswerGivesTheLessonBackAtOnce) {
    MidLesson();
    qe::test::GrownUpAtTheGate grownUp = GrownUp();
    const double before = engine().time().time;
    ASSERT_TRUE(grownUp.OpenTheLock(false));
    // The gate shakes and goes, and the game with it stood still.
    for (int f = 0; f < 180 && grownUp.Gate()->gameObject()->activeSelf(); ++f) grownUp.Frames(1);
    EXPECT_FALSE(grownUp.Gate()->gameObject()->activeSelf());
    EXPECT_FALSE(Board()->activeSelf());
    EXPECT_LT(engine().time().time - before, 0.1) << "the game stood still while the gate was up";
    grownUp.Frames(1);
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    const double resumed = engine().time().time;
    grownUp.Seconds(1.0);
    EXPECT_NEAR(engine().time().time - resumed, 1.0, 0.05);
}

TEST_F(GrownUpsCornerTest, LeaveTheGameEndsTheRunAndBackToTheGameDoesNot) {
    MidLesson();
    qe::test::GrownUpAtTheGate grownUp = GrownUp();
    ASSERT_TRUE(grownUp.OpenTheLock());
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/Close");
    EXPECT_FALSE(engine().quitRequested);
    ASSERT_TRUE(grownUp.OpenTheLock());
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/Leave");
    EXPECT_TRUE(engine().quitRequested);
}

TEST_F(GrownUpsCornerTest, OnceTheDailyTimeIsUpTheCornerOffersFifteenMoreMinutes) {
    MidLesson();
    qe::test::GrownUpAtTheGate grownUp = GrownUp();
    GameObject* allow = engine()
                            .Find("UIControllerABC")
                            ->transform()
                            .Find("GrownUpsCorner")
                            ->Find("Board")
                            ->Find("Panel")
                            ->Find("Home")
                            ->Find("AllowMore")
                            ->gameObject();
    GrownUps::SetDailyLimit(10);
    ASSERT_TRUE(grownUp.OpenTheLock());
    EXPECT_FALSE(allow->activeSelf()) << "time is left: nothing to allow";
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/Close");

    GrownUps::CountPlayTime(10 * 60 + 5);
    ASSERT_TRUE(GrownUps::TimeLimitReached());
    ASSERT_TRUE(grownUp.OpenTheLock());
    ASSERT_TRUE(allow->activeSelf());
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/AllowMore");
    EXPECT_FALSE(GrownUps::TimeLimitReached());
    EXPECT_FALSE(Board()->activeSelf()) << "back to the game with the time given";
    GrownUps::CountPlayTime(14 * 60);
    EXPECT_FALSE(GrownUps::TimeLimitReached());
    GrownUps::CountPlayTime(2 * 60);
    EXPECT_TRUE(GrownUps::TimeLimitReached()) << "fifteen minutes (whole ones), not more";
}

TEST_F(GrownUpsCornerTest, OnTheGoodbyeTheCornerGivesMoreTimeAndTheChildGoesBackToTheMenu) {
    StartOn(qe::test::kScreenShapes[3]);
    GrownUps::SetDailyLimit(10);
    GrownUps::CountPlayTime(10 * 60 + 5);
    ASSERT_TRUE(engine().LoadScene("QuiboABC_Goodbye"));
    RunFor(3.0);
    qe::test::GrownUpAtTheGate grownUp = GrownUp();
    ASSERT_TRUE(grownUp.OpenTheLock());
    ASSERT_TRUE(Board()->activeSelf());
    grownUp.Seconds(3.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Goodbye") << "the day's time is still up";
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/AllowMore");
    EXPECT_FALSE(Board()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return engine().activeSceneName() == "QuiboABC_Menu"; }, 5.0));
}

}  // namespace
