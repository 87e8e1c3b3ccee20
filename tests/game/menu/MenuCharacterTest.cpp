// A chosen balloon letter on its own: the pop, the eyes, the fall and the lesson asked for, with and
// without the parts a letter may lack (eyes, a body of its own).
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/animator/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundInScene.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/menu/MenuCharacter.h"
#include "game/menu/WheelComponent.h"

namespace {

using qe::GameObject;

// Builds a balloon letter by hand, taps it once and follows it along a timeline, checking its
// parts at moments chosen on either side of each change. MakeLetter fills the fixture's pointers,
// which the test and the helpers then read, so it has to run before Child or any check. The scene
// number is shared state outside the fixture, and the OnFinish handler copies it to show which of
// the two came first.
class MenuCharacterTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        auto* sounds = GameObject::Create("Sounds")->AddComponent<SoundInScene>();
        auto clip = [](const char* name) {
            // 48000 samples at a rate of 48000 make one second of sound, long enough to be still
            // playing when checked right after the tap.
            return qe::AudioClip::FromSamples(name, 1, 48000, std::vector<float>(48000, 0.2f));
        };
        sounds->m_aQuestion = clip("Question");
        sounds->m_aBallonPop = clip("Balloon-Pop");
    }
    // A letter hanging from its balloon on a holder that stands for the wheel.
    MenuCharacter* MakeLetter(bool withEyes, bool withBody) {
        GameObject* wheel = GameObject::Create("Wheel");
        letter_ = GameObject::Create("3");
        letter_->transform().SetParent(&wheel->transform(), false);
        letter_->transform().SetPosition({0, 200, 0});
        letter_->AddComponent<qe::BoxCollider2D>()->size = {100, 200};
        // Without this the letter has no body, yet the test later expects a dynamic one in every
        // case, so the character has to supply it. With it, the kinematic body must be switched
        // over.
        if (withBody) letter_->AddComponent<qe::Rigidbody2D>()->bodyType = qe::RigidbodyType2D::Kinematic;
        letter_->AddComponent<WheelComponent>();
        balloon_ = Child("Balloon");
        balloon_->AddComponent<qe::SpriteRenderer>();
        balloon_->AddComponent<qe::LineRenderer>();
        // The burst hangs under the balloon rather than the letter, so switching the balloon off
        // hides it too.
        burst_ = Child("Burst", balloon_);
        burst_->SetActive(false);
        auto* character = letter_->AddComponent<MenuCharacter>();
        character->m_Ballon = balloon_;
        character->m_BallonBreak = burst_;
        if (withEyes)
            for (auto* eye : {&eye1_, &eye2_}) {
                *eye = Child("Eye");
                (*eye)->AddComponent<qe::Animator>()->SetEnabled(false);
            }
        // Both are null for a letter without eyes, provided the test cleared the pointers first.
        character->m_eye1 = eye1_;
        character->m_eye2 = eye2_;
        // Stores the scene number as it stands when OnFinish fires, which records the order of the
        // two events as well as the call itself.
        character->OnFinish.connect(letter_, [this] { finishedAtLetter_ = SaveScene::Scene(); });
        return character;
    }
    GameObject* Child(const char* name, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // With no parent given the child goes under letter_, which must already exist.
        go->transform().SetParent(&(parent ? parent : letter_)->transform(), false);
        return go;
    }
    // Gives an empty string for a null object, a missing source, a stopped source or one without a
    // clip, so a failed check prints a readable difference instead of crashing.
    static const char* Playing(GameObject* go) {
        auto* s = go ? go->GetComponent<qe::AudioSource>() : nullptr;
        return s && s->isPlaying() && s->clip ? s->clip->name().c_str() : "";
    }

    GameObject* letter_ = nullptr;
    GameObject* balloon_ = nullptr;
    GameObject* burst_ = nullptr;
    GameObject* eye1_ = nullptr;
    GameObject* eye2_ = nullptr;
    int finishedAtLetter_ = -1;
};

TEST_F(MenuCharacterTest, PopsStandsFallsThroughAndAsksForItsLessonOnTime) {
    struct Case {
        bool eyes, body;
    } cases[] = {{true, false}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.eyes ? "with eyes" : "without eyes") + (c.body ? ", own body" : ""));
        // The scene number outlives a case: without this reset the second letter would start at 3,
        // left by the first.
        SaveScene::Scene() = 0;
        finishedAtLetter_ = -1;
        // MakeLetter writes these only when it makes eyes, so the last case would otherwise hand
        // the eyeless letter pointers to eyes destroyed with the previous one.
        eye1_ = eye2_ = nullptr;
        MenuCharacter* character = MakeLetter(c.eyes, c.body);
        Tick();
        character->OnClick(3);
        EXPECT_FALSE(balloon_->GetComponent<qe::SpriteRenderer>()->enabled()) << "the balloon pops at once";
        EXPECT_FALSE(balloon_->GetComponent<qe::LineRenderer>()->enabled());
        EXPECT_TRUE(burst_->activeSelf());
        EXPECT_STREQ(Playing(balloon_), "Balloon-Pop");
        if (c.eyes) {
            EXPECT_STREQ(Playing(eye1_), "Question");
        }

        // The times below add up from the tap: 0.45, 0.95, 1.35, 2.25 and 2.35 seconds.
        RunFor(0.45);
        EXPECT_FALSE(balloon_->activeSelf()) << "the balloon, and its burst with it, are gone";
        EXPECT_FALSE(burst_->activeInHierarchy());
        if (c.eyes) {
            EXPECT_TRUE(eye1_->GetComponent<qe::Animator>()->enabled()) << "the eyes wake up";
            EXPECT_TRUE(eye2_->GetComponent<qe::Animator>()->enabled());
        }
        EXPECT_NE(letter_->transform().parent(), nullptr) << "still on the wheel";

        RunFor(0.5);  // 0.95 s: off the wheel and falling
        EXPECT_EQ(letter_->transform().parent(), nullptr);
        auto* body = letter_->GetComponent<qe::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->bodyType, qe::RigidbodyType2D::Dynamic);
        EXPECT_FLOAT_EQ(body->mass, 1000.0f);
        EXPECT_FLOAT_EQ(body->gravityScale, 100.0f);
        EXPECT_FALSE(letter_->GetComponent<WheelComponent>()->enabled());
        // The collider stays solid at 0.95 s and is a trigger by 1.35 s, so the change must fall
        // between these two checks.
        EXPECT_FALSE(letter_->GetComponent<qe::BoxCollider2D>()->isTrigger) << "it can still land";

        RunFor(0.4);  // 1.35 s
        EXPECT_TRUE(letter_->GetComponent<qe::BoxCollider2D>()->isTrigger) << "now it falls through";
        RunFor(0.9);  // 2.25 s
        EXPECT_EQ(SaveScene::Scene(), 0) << "not yet";
        EXPECT_EQ(finishedAtLetter_, -1);
        // Together with the check before it, this pins the request to the tenth of a second
        // between 2.25 and 2.35 s.
        RunFor(0.1);
        EXPECT_EQ(SaveScene::Scene(), 3) << "the lesson of letter 3, 2.3 s after the tap";
        // 0 is the scene number before the request. A 3 would mean the lesson was asked for first,
        // and -1 that OnFinish never fired.
        EXPECT_EQ(finishedAtLetter_, 0) << "OnFinish comes just before the lesson is asked for";
        // The letter has left the wheel by now, so it is destroyed by itself, taking its balloon
        // and eyes along before the next case builds new ones.
        qe::Destroy(letter_);
        Tick();
    }
}

}  // namespace
