// The audio controller of an animated object, built from data: named plays that restart or leave a
// loop alone, the spare sources' limit, the fade-out, and the table-wide switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "AudioTestSupport.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/tween/detail/TweenSystem.h"
#include "game/audio/AudioController.h"

namespace {

using qe::AudioSource;

// Builds a talking object from a prefab and hands the tests its controller, its three named
// sources and its two spare ones. The tests give orders to the controller by name, then read the
// result from the sources' fields or from the mixed sound. Base volumes and spares exist only
// after the first frame, so the set-up runs one before any test begins. The expected volumes rest
// on a master volume of 0.5.
class AudioControllerTest : public qe::test::AudioEngineTest {
  protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        engine().AddSystem(std::make_unique<qe::TweenSystem>());
        auto prefab = qe::Resources::Load<qe::Prefab>("AudioTest/Talker");
        // A fatal failure in the set-up keeps the test body from running, so the tests use the
        // controller without checking it again.
        ASSERT_TRUE(prefab) << log_.text();
        qe::GameObject* talker = qe::Instantiate(prefab);
        controller_ = talker->GetComponent<AudioController>();
        ASSERT_NE(controller_, nullptr);
        hello_ = talker->transform().Find("HelloVoice")->gameObject()->GetComponent<AudioSource>();
        song_ = talker->transform().Find("SongVoice")->gameObject()->GetComponent<AudioSource>();
        echo_ = talker->transform().Find("EchoVoice")->gameObject()->GetComponent<AudioSource>();
        Tick();  // start: base volumes recorded, spare sources added
        ASSERT_EQ(controller_->m_audioSourceDupliList.size(), 2u);
        ASSERT_TRUE(log_.lines().empty()) << log_.text();
    }
    // The index must be 0 or 1, the two spares the set-up has asserted.
    AudioSource* Spare(int i) const { return controller_->m_audioSourceDupliList[i].get(); }

    AudioController* controller_ = nullptr;
    AudioSource* hello_ = nullptr;  // "Hello", 0.25 s at volume 0.8
    AudioSource* song_ = nullptr;   // "Song", 0.5 s at volume 0.6
    AudioSource* echo_ = nullptr;   // the second "Hello", at volume 0.4
};

// Follows the play without a volume argument through its cases: a one-shot restarts, a running
// loop is left as it is, and a name that is unknown, without a source or blacklisted gives null. A
// source that is turned off is still returned, so a non-null result does not prove that anything
// plays.
TEST_F(AudioControllerTest, ThePlainPlayRestartsAOneShotAndLeavesARunningLoopAlone) {
    EXPECT_EQ(controller_->m_soundVolumeCacher, (std::vector<float>{0.8f, 0.6f, 0.4f}));
    EXPECT_EQ(controller_->PlayAudioName("Hello", false), hello_) << "the first source of the name";
    EXPECT_TRUE(hello_->isPlaying());
    EXPECT_FALSE(echo_->isPlaying());
    EXPECT_FLOAT_EQ(hello_->volume, 0.4f) << "base volume × master volume";
    Listen(5);
    // Five steps of 800 samples each.
    EXPECT_EQ(hello_->timeSamples(), 4000);
    controller_->PlayAudioName("Hello", false);
    EXPECT_EQ(hello_->timeSamples(), 0) << "a one-shot starts again from the top";

    controller_->PlayAudioName("Song", true);
    Listen(5);
    int into = song_->timeSamples();
    // This volume is a marker: a fresh start would put it back to 0.6 × 0.5 = 0.3.
    song_->volume = 0.9f;
    EXPECT_EQ(controller_->PlayAudioName("Song", true), song_);
    EXPECT_EQ(song_->timeSamples(), into) << "the loop goes on";
    EXPECT_FLOAT_EQ(song_->volume, 0.9f) << "and keeps its volume";

    EXPECT_EQ(controller_->PlayAudioName("Missing", false), nullptr) << "a name without a source";
    EXPECT_EQ(controller_->PlayAudioName("Nobody", false), nullptr);
    controller_->RegisterBlacklist("Hello");
    // Registering a name again must not add a second entry.
    controller_->RegisterBlacklist("Hello");
    EXPECT_EQ(controller_->m_blacklist.size(), 1u);
    EXPECT_EQ(controller_->PlayAudioName("Hello", false), nullptr);
    controller_->ClearBlacklist();

    // Turning off reaches each source listed under the name, while a play picks just the first.
    controller_->TurnOff("Hello");
    EXPECT_FALSE(hello_->enabled() || echo_->enabled());
    EXPECT_FALSE(hello_->isPlaying()) << "turned off is silent";
    EXPECT_EQ(controller_->PlayAudioName("Hello", false), hello_) << "returned, but not played";
    EXPECT_FALSE(hello_->isPlaying());
    controller_->TurnOn("Hello");
    controller_->PlayAudioName("Hello", false);
    EXPECT_TRUE(hello_->isPlaying());
}

// The last argument decides what happens when the source is already playing: true refuses the
// request with null and changes neither position nor volume, false restarts it at the new volume.
TEST_F(AudioControllerTest, TheVolumePlayCanLeaveAPlayingOneShotAlone) {
    EXPECT_EQ(controller_->PlayAudioName("Hello", false, 0.3f, true), hello_);
    EXPECT_FLOAT_EQ(hello_->volume, 0.3f) << "the volume as given, without the master volume";
    Listen(5);
    EXPECT_EQ(controller_->PlayAudioName("Hello", false, 0.9f, true), nullptr);
    EXPECT_EQ(hello_->timeSamples(), 4000) << "not restarted";
    EXPECT_FLOAT_EQ(hello_->volume, 0.3f);
    EXPECT_EQ(controller_->PlayAudioName("Hello", false, 0.9f, false), hello_);
    EXPECT_EQ(hello_->timeSamples(), 0);
    EXPECT_FLOAT_EQ(hello_->volume, 0.9f);
}

// Copies play on the spares, so one sound can overlap itself without disturbing its named source.
// When both spares are busy a further request is dropped rather than cutting one off.
TEST_F(AudioControllerTest, SpareCopiesStopAtTwoAtOnce) {
    for (int i = 0; i < 3; ++i) controller_->PlayAudioNameDuplicated("Song", true, 0.8f);
    EXPECT_TRUE(Spare(0)->isPlaying() && Spare(1)->isPlaying());
    EXPECT_EQ(Spare(0)->clip, song_->clip);
    EXPECT_FLOAT_EQ(Spare(0)->volume, 0.4f) << "master volume × volume";
    EXPECT_FALSE(Spare(0)->loop) << "copies are one-shots whatever is asked";
    EXPECT_FALSE(song_->isPlaying()) << "the named source itself is not used";
    EXPECT_EQ(audio_->mixer().voiceCount(), 2u) << "the third request was dropped";

    Listen(31);  // both copies of the half-second song have ended
    EXPECT_FALSE(Spare(0)->isPlaying() || Spare(1)->isPlaying());
    // A name listed twice takes a spare for each of its sources.
    controller_->PlayAudioNameDuplicated("Hello", false, 1.0f);
    // Spares are filled in the order of the list: the first "Hello" source goes to spare 0, the
    // second to spare 1. Both had to be free again for this.
    EXPECT_EQ(Spare(0)->clip, hello_->clip);
    EXPECT_EQ(Spare(1)->clip, echo_->clip);
    EXPECT_TRUE(Spare(0)->isPlaying() && Spare(1)->isPlaying());
}

TEST_F(AudioControllerTest, DecreaseVolumnAndStopFadesOutQuadThenStops) {
    controller_->PlayAudioName("Song", true);
    ASSERT_FLOAT_EQ(song_->volume, 0.3f);
    // Fades from 0.6 × 0.5 = 0.3 down to 0.1 over one second.
    controller_->DecreaseVolumnAndStop("Song", 0.1f, 1.0f);
    RunFor(0.5);
    // Out-quad is three quarters of the way at half time: 0.3 + (0.1 - 0.3) × 0.75.
    EXPECT_NEAR(song_->volume, 0.15f, 1e-3f);
    EXPECT_TRUE(song_->isPlaying());
    EXPECT_TRUE(song_->loop);
    // Brings the total to 1.05 seconds, just past the end of the fade.
    RunFor(0.55);
    // The volume stays at the fade's target after the stop; it does not return to the base volume.
    EXPECT_NEAR(song_->volume, 0.1f, 1e-6f);
    EXPECT_FALSE(song_->isPlaying());
    EXPECT_FALSE(song_->loop);
    EXPECT_EQ(AudibleFrames(Listen(2)), 0u);
}

// Keeps a spare playing beside the named sources, so that each switch can be seen to pass it by.
TEST_F(AudioControllerTest, TableWideSwitchesTouchTheNamedSourcesOnly) {
    controller_->PlayAudioNameDuplicated("Song", false, 1.0f);
    controller_->PlayAudioName("Song", true);
    controller_->PlayAudioName("Hello", false);
    controller_->Mute();
    EXPECT_TRUE(hello_->mute && song_->mute && echo_->mute);
    EXPECT_FALSE(Spare(0)->mute);
    controller_->UnMute();
    EXPECT_FALSE(hello_->mute || song_->mute || echo_->mute);
    controller_->SetVolume(0.2f);
    // The value is set as given, with neither the base volume of 0.6 nor the master volume
    // applied.
    EXPECT_FLOAT_EQ(song_->volume, 0.2f);
    EXPECT_FLOAT_EQ(Spare(0)->volume, 0.5f);

    controller_->Stop("Hello");
    EXPECT_FALSE(hello_->isPlaying());
    EXPECT_TRUE(song_->isPlaying());
    // Set by hand so that the reset has a flag to clear; the loop flag is already on from the
    // looping play above.
    song_->playOnAwake = true;
    controller_->Reset();
    EXPECT_FALSE(song_->isPlaying() || song_->loop || song_->playOnAwake);
    EXPECT_TRUE(Spare(0)->isPlaying()) << "spares keep playing";
    // Started again so that stopping everything has a playing source to act on.
    controller_->PlayAudioName("Hello", false);
    controller_->StopAll();
    EXPECT_FALSE(hello_->isPlaying());
    controller_->TurnOffAll();
    EXPECT_FALSE(hello_->enabled() || song_->enabled() || echo_->enabled());
    controller_->TurnOnAll();
    EXPECT_TRUE(hello_->enabled() && song_->enabled() && echo_->enabled());

    // "Missing" has no source; removing it lines the two lists up again, so an entry added now pairs.
    controller_->RemoveAudioInfo(nullptr, "Missing");
    auto* extra = qe::GameObject::Create("Extra")->AddComponent<AudioSource>();
    extra->clip = song_->clip;
    extra->volume = 0.7f;
    controller_->AddAudioInfo(extra, "Extra");
    EXPECT_EQ(controller_->PlayAudioName("Extra", false), extra);
    // Base volumes were recorded at the start for three sources, and this is a fourth, so its own
    // volume is left alone.
    EXPECT_FLOAT_EQ(extra->volume, 0.7f) << "no base volume was recorded for it";
    controller_->RemoveAudioInfo(extra, "Extra");
    EXPECT_EQ(controller_->PlayAudioName("Extra", false), nullptr);
    // Removing an entry takes out its name and its source together, and the repeated "Hello"
    // survives.
    EXPECT_EQ(controller_->m_audioNameList, (std::vector<std::string>{"Hello", "Song", "Hello"}));
    EXPECT_EQ(controller_->m_audioSourceList.size(), 3u);
}

TEST_F(AudioControllerTest, ASoundIsHeardAtItsOwnVolumeFromItsFirstSample) {
    struct Case {
        const char* play;
        std::function<void()> start;
        float heard;  // the clip's 0.25 at the volume the play asks for
    } cases[] = {
        {"plain play: base volume × master volume", [&] { controller_->PlayAudioName("Hello", false); },
         0.25f * 0.8f * 0.5f},
        {"play at a given volume", [&] { controller_->PlayAudioName("Hello", false, 0.1f, false); },
         0.25f * 0.1f},
    };
    // With a constant clip each audible sample is the clip's level times the volume, so the volume
    // can be read directly from the output.
    hello_->clip = ConstantClip("Hello", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.play);
        hello_->Stop();
        hello_->volume = 1.0f;  // what an earlier sound on this source left behind
        c.start();
        // The device's thread may mix at any moment, before the next frame hands the sources' fields over.
        std::vector<float> heard(480 * 2);
        // Asks for 480 frames, which fill the 960 floats of the stereo buffer.
        audio_->mixer().Mix(heard.data(), 480);
        float loudest = 0.0f, quietest = 1.0f;
        for (float v : heard)
            if (v != 0.0f) {
                // Silent samples are left out, and both extremes are kept, so a volume that
                // changes partway through the block fails too.
                loudest = std::max(loudest, std::fabs(v));
                quietest = std::min(quietest, std::fabs(v));
            }
        EXPECT_GT(AudibleFrames(heard), 0u);
        EXPECT_NEAR(loudest, c.heard, 1e-6f) << "the start came out at another volume";
        EXPECT_NEAR(quietest, c.heard, 1e-6f);
    }
}

}  // namespace
