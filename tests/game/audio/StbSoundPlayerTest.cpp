// Animation events heard through the audio controller: the event-name grammar, muting at start.
#include <gtest/gtest.h>

#include <functional>

#include "AudioTestSupport.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/detail/SkeletonSystem.h"
#include "engine/tween/detail/TweenSystem.h"
#include "game/audio/AudioController.h"
#include "game/audio/StbSoundPlayer.h"

namespace {

using qe::AudioSource;

// Runs the animation of a prefab singer and watches two of its voices, hello_ and song_. Make
// builds the singer and points player_ and both voices at it, so each call replaces the pointers
// of the one before. Some tests then let time run and check what the animation's events started or
// stopped; others call the player directly to test its gates and play limits without waiting for
// an event.
class StbSoundPlayerTest : public qe::test::AudioEngineTest {
  protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        engine().AddSystem(std::make_unique<qe::TweenSystem>());
        engine().AddSystem(std::make_unique<qe::SkeletonSystem>());
    }
    qe::GameObject* Make(std::function<void(StbSoundPlayer&)> configure = {}) {
        auto prefab = qe::Resources::Load<qe::Prefab>("SoundPlayerTest/Singer");
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(prefab) << log_.text();
        qe::GameObject* go = qe::Instantiate(prefab);
        player_ = go->GetComponent<StbSoundPlayer>();
        // Runs before the first frame, so flags that matter at start, such as p_autoSetup and
        // p_turnOffSound, are in place in time.
        if (configure) configure(*player_);
        hello_ = go->transform().Find("HelloVoice")->gameObject()->GetComponent<AudioSource>();
        song_ = go->transform().Find("SongVoice")->gameObject()->GetComponent<AudioSource>();
        return go;
    }
    StbSoundPlayer* player_ = nullptr;
    AudioSource* hello_ = nullptr;
    AudioSource* song_ = nullptr;
};

// Both occurrences go, not just the leading one: "AUDIO_Pop_AUDIO_LOOP" loses two and leaves
// "Pop_LOOP".
TEST(StbSoundPlayerNames, TrimRemovesEveryAudioPrefix) {
    EXPECT_EQ(StbSoundPlayer::TrimEventName("AUDIO_Pop"), "Pop");
    EXPECT_EQ(StbSoundPlayer::TrimEventName("AUDIO_Pop_AUDIO_LOOP"), "Pop_LOOP");
    EXPECT_EQ(StbSoundPlayer::TrimEventName("Sound"), "Sound");
}

TEST_F(StbSoundPlayerTest, EventsPlayLoopCopyAndStopTheirSounds) {
    qe::GameObject* go = Make();
    auto* controller = go->GetComponent<AudioController>();
    // The waits add up along one animation: checks fall at 0.15, 0.25, 0.40, 0.75, 0.95 and 1.15
    // s. Changing one wait moves all the later checks.
    RunFor(0.15);
    EXPECT_TRUE(hello_->isPlaying()) << "AUDIO_Hello plays once";
    EXPECT_FLOAT_EQ(hello_->volume, 1.0f) << "an event volume of 0 plays at full volume";
    RunFor(0.1);
    EXPECT_TRUE(song_->isPlaying());
    EXPECT_TRUE(song_->loop) << "the command is read in any case";
    EXPECT_FLOAT_EQ(song_->volume, 0.5f);
    RunFor(0.15);
    int busy = 0;
    for (auto& s : controller->m_audioSourceDupliList) busy += s->isPlaying();
    EXPECT_EQ(busy, 2) << "three copies asked for, two spare sources";
    RunFor(0.35);  // the stop fades over 0.5 s from 0.6
    // Only 0.15 s into the fade, so the test asks for less than the starting 0.5 and not for an
    // exact level.
    EXPECT_LT(song_->volume, 0.5f);
    RunFor(0.2);
    // A_B_LOOP plays A once: the command after the first "_" is "Song_LOOP", not a command.
    EXPECT_TRUE(hello_->isPlaying());
    EXPECT_FALSE(hello_->loop);
    // Reaches 1.15 s, just after the fade ends at 1.1 s.
    RunFor(0.2);
    EXPECT_FALSE(song_->isPlaying());
}

TEST_F(StbSoundPlayerTest, MutedAtStartAndHeardAfterTheUnmuteDelay) {
    Make([](StbSoundPlayer& p) {
        p.p_turnOffSound = true;
        p.p_unmuteAffter = 0.5f;
    });
    RunFor(0.3);
    EXPECT_TRUE(song_->isPlaying());
    // Muting silences the source but does not hold it back: the song is already running when the
    // delay of 0.5 s ends.
    EXPECT_TRUE(song_->mute);
    RunFor(0.3);
    EXPECT_FALSE(song_->mute);
}

TEST_F(StbSoundPlayerTest, EventsAreIgnoredWhileFrozenOrInactiveOrNeverSetUp) {
    struct Case {
        const char* why;
        std::function<void(qe::SkeletonAnimation&, StbSoundPlayer&)> silence;
    } cases[] = {
        {"the animation state frozen",
         [](qe::SkeletonAnimation& s, StbSoundPlayer&) { s.state().timeScale = 0; }},
        {"the skeleton itself frozen", [](qe::SkeletonAnimation& s, StbSoundPlayer&) { s.timeScale = 0; }},
        {"the player inactive", [](qe::SkeletonAnimation&, StbSoundPlayer& p) { p.IsActive = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        qe::GameObject* go = Make();
        c.silence(*go->GetComponent<qe::SkeletonAnimation>(), *player_);
        // Called directly with no frame in between, so only the state set by the row can keep the
        // voice silent.
        player_->ProcessEventSpine("Hello", 1.0f);
        EXPECT_FALSE(hello_->isPlaying());
        qe::Destroy(go);
        // Destroy takes effect with the frame, so the old singer is gone before the next row makes
        // its own.
        Tick();
    }

    Make([](StbSoundPlayer& p) { p.p_autoSetup = false; });
    RunFor(0.5);
    EXPECT_FALSE(hello_->isPlaying());
    EXPECT_FALSE(song_->isPlaying());
}

TEST_F(StbSoundPlayerTest, PlayLimitsCountDownAndCallBackOnce) {
    Make([](StbSoundPlayer& p) { p.p_autoSetup = false; });
    int called = 0;
    // A limit of 0 still allows one play: sounds are refused only once the count is below zero,
    // and it drops when the clip ends.
    player_->RegisterAudioConstraint("Hello", 0, [&] { ++called; });
    // Had this replaced the first limit, Hello would still be allowed after one play.
    player_->RegisterAudioConstraint("Hello", 5, nullptr);  // the first registration stays
    EXPECT_TRUE(player_->IsAbleToPlay("Hello"));
    player_->PlaySound("Hello");
    RunFor(0.5);  // the clip ends: the count falls below zero
    EXPECT_FALSE(player_->IsAbleToPlay("Hello"));
    player_->PlaySound("Hello");
    EXPECT_FALSE(hello_->isPlaying());
    // Gives the callback time to come a second time after the refused play; it must not.
    RunFor(0.1);
    EXPECT_EQ(called, 1);
    player_->ResetAudioConstraint();
    EXPECT_TRUE(player_->IsAbleToPlay("Hello"));
}

TEST_F(StbSoundPlayerTest, APlayerRemovedFromAPlayingSkeletonHearsNoMoreOfIt) {
    qe::GameObject* go = Make();
    auto* skeleton = go->GetComponent<qe::SkeletonAnimation>();
    RunFor(0.05);
    // Shows that the player had subscribed; otherwise the zero counts at the end would prove
    // nothing.
    ASSERT_GT(skeleton->state().Event.count(), 0u);
    // Removed at once, before the first event, so player_ must not be used from here on. The
    // voices sit on other objects and stay valid.
    engine().DestroyImmediate(player_);  // the skeleton plays on without it
    RunFor(1.0);
    EXPECT_FALSE(hello_->isPlaying());
    EXPECT_FALSE(song_->isPlaying());
    EXPECT_EQ(skeleton->state().Event.count(), 0u);
    EXPECT_EQ(skeleton->state().Start.count(), 0u);
}

}  // namespace
