// Audio sources on the virtual clock with the null device: what is heard, for how long, and how play,
// loop, pause, mute, the global pause, play-on-awake, disabling and destruction change it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "AudioTestSupport.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"

namespace qe {
namespace {

using AudioSourceTest = test::AudioEngineTest;

AudioSource* NewSource(std::shared_ptr<AudioClip> clip) {
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
}

TEST_F(AudioSourceTest, AClipIsHeardForItsLengthThenTheSourceStops) {
    struct Case {
        int frequency;
        int endFrame;  // the first frame whose isPlaying reads false: 0.5 s at 60 frames a second
    } cases[] = {{48000, 30}, {22050, 30}, {96000, 30}};
    for (const Case& c : cases) {
        AudioSource* s = NewSource(ConstantClip("half", 0.5, 0.25f, c.frequency));
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->timeSamples(), 0);
        std::vector<float> heard;
        int stoppedAt = -1;
        for (int frame = 1; frame <= 40 && stoppedAt < 0; ++frame) {
            std::vector<float> f = Listen(1);
            heard.insert(heard.end(), f.begin(), f.end());
            if (!s->isPlaying())
                stoppedAt = frame;
            else
                EXPECT_EQ(s->timeSamples(), frame * 800LL * c.frequency / 48000)
                    << c.frequency << " frame " << frame;
        }
        EXPECT_EQ(stoppedAt, c.endFrame) << c.frequency;
        EXPECT_EQ(AudibleFrames(heard), 24000u) << c.frequency;
        EXPECT_EQ(s->timeSamples(), 0) << "an ended source is rewound";
        EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
        Destroy(s->gameObject());
        Tick();
    }
}

TEST_F(AudioSourceTest, LoopingKeepsGoingAndLoopOffEndsAtTheEndOfThePass) {
    AudioSource* s = NewSource(ConstantClip("quarter", 0.25));  // 12000 frames
    s->loop = true;
    s->Play();
    std::vector<float> heard = Listen(75);  // 1.25 s: five passes
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudibleFrames(heard), heard.size() / 2) << "no gap at the seams";
    EXPECT_EQ(s->timeSamples(), 0);
    Listen(6);  // 0.1 s into the sixth pass
    EXPECT_EQ(s->timeSamples(), 4800);
    EXPECT_FLOAT_EQ(s->time(), 0.1f);
    s->loop = false;  // the pass in progress still finishes
    heard = Listen(15);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudibleFrames(heard), 12000u - 4800u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource* s = NewSource(ConstantClip("half", 0.5));
    s->Play();
    std::vector<float> before = Listen(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_EQ(s->timeSamples(), 8000);
    EXPECT_EQ(AudibleFrames(Listen(20)), 0u);
    EXPECT_EQ(s->timeSamples(), 8000);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    std::vector<float> after = Listen(30);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudibleFrames(before) + AudibleFrames(after), 24000u) << "nothing skipped, nothing repeated";

    s->Play();
    Listen(5);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    s->UnPause();  // only a paused source resumes
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(0.25f);  // set while stopped: the next play starts there
    s->Play();
    EXPECT_EQ(AudibleFrames(Listen(30)), 12000u);
}

TEST_F(AudioSourceTest, MuteIsSilentButKeepsTimeAndVolumeScalesWhatIsHeard) {
    AudioSource* muted = NewSource(ConstantClip("half", 0.5, 0.5f));
    muted->mute = true;
    muted->Play();
    EXPECT_EQ(AudibleFrames(Listen(15)), 0u);
    EXPECT_EQ(muted->timeSamples(), 12000);
    Listen(15);
    EXPECT_FALSE(muted->isPlaying()) << "a muted one-shot still ends on time";

    AudioSource* quiet = NewSource(ConstantClip("half", 0.5, 0.5f));
    quiet->volume = 0.5f;
    quiet->Play();
    std::vector<float> heard = Listen(1);
    EXPECT_FLOAT_EQ(heard[0], 0.25f);
    quiet->volume = 2.0f;  // heard as full volume, never louder
    heard = Listen(1);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
}

TEST_F(AudioSourceTest, TwoVoicesSumButNeverPastFullScale) {
    AudioSource* a = NewSource(ConstantClip("a", 0.5, 0.3f));
    AudioSource* b = NewSource(ConstantClip("b", 0.5, 0.3f));
    AudioSource* c = NewSource(ConstantClip("c", 0.5, 0.9f));
    a->Play();
    b->Play();
    std::vector<float> heard = Listen(1);
    EXPECT_FLOAT_EQ(heard[0], 0.6f) << "quiet sums are exact";
    c->Play();
    heard = Listen(1);
    for (float x : heard) {
        EXPECT_GT(x, 0.8f);
        EXPECT_LE(x, 1.0f);
    }
}

TEST_F(AudioSourceTest, TheGlobalPauseAndTheLostFocusHoldEverySource) {
    AudioSource* s = NewSource(ConstantClip("half", 0.5));
    s->Play();
    Listen(5);
    engine().audioPaused = true;
    EXPECT_EQ(AudibleFrames(Listen(30)), 0u);
    EXPECT_TRUE(s->isPlaying()) << "a paused world keeps its sounds";
    EXPECT_EQ(s->timeSamples(), 4000);
    engine().audioPaused = false;
    Listen(5);
    EXPECT_EQ(s->timeSamples(), 8000);

    audio_->SetApplicationFocus(false);
    EXPECT_TRUE(Listen(30).empty()) << "the device pulls nothing while the app is in the background";
    EXPECT_EQ(s->timeSamples(), 8000);
    audio_->SetApplicationFocus(true);
    EXPECT_EQ(AudibleFrames(Listen(20)), 16000u);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TheNullDeviceMixesExactlyTheFramesEachFramesTimeCovers) {
    struct Case {
        double dt;
        int frames;
        uint64_t expected;  // the whole output frames in frames × dt seconds
    } cases[] = {{1.0 / 60, 60, 48000}, {1.0 / 70, 70, 48000}, {1.0 / 144, 144, 48000}, {0.0123, 100, 59040}};
    Time::SetTimeScale(0.0f);  // game time stopped: the audio clock is the unscaled one
    for (const Case& c : cases) {
        uint64_t before = audio_->mixer().mixedFrames();
        for (int i = 0; i < c.frames; ++i) {
            audio_->SetApplicationFocus(true);  // as the app reports it, every frame
            engine().Tick(c.dt);
        }
        EXPECT_EQ(audio_->mixer().mixedFrames() - before, c.expected) << "dt " << c.dt;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeFromDataDisabledSourcesAndSwappedClips) {
    auto speaker = Resources::Load<Prefab>("AudioTest/Speaker");
    auto quiet = Resources::Load<Prefab>("AudioTest/QuietSpeaker");
    ASSERT_TRUE(speaker && quiet) << log_.text();
    auto* played = Instantiate(speaker)->GetComponent<AudioSource>();
    auto* waiting = Instantiate(quiet)->GetComponent<AudioSource>();
    ASSERT_TRUE(played && waiting);
    EXPECT_TRUE(played->isPlaying()) << "plays as soon as it is enabled the first time";
    EXPECT_FLOAT_EQ(played->volume, 0.5f);
    ASSERT_TRUE(played->clip);
    EXPECT_EQ(played->clip->name(), "beep48k");
    EXPECT_FALSE(waiting->isPlaying());
    EXPECT_TRUE(waiting->loop && waiting->mute);

    // Disabling silences and stops; enabling again neither resumes nor replays.
    played->SetEnabled(false);
    EXPECT_FALSE(played->isPlaying());
    played->Play();
    EXPECT_FALSE(played->isPlaying()) << "a disabled source plays nothing";
    played->SetEnabled(true);
    EXPECT_FALSE(played->isPlaying());
    played->gameObject()->SetActive(false);
    played->Play();
    EXPECT_FALSE(played->isPlaying()) << "nor does one on an inactive object";
    EXPECT_EQ(AudibleFrames(Listen(3)), 0u);

    AudioSource* s = NewSource(ConstantClip("first", 0.5));
    s->Play();
    s->clip = ConstantClip("second", 0.5);
    Listen(1);
    EXPECT_FALSE(s->isPlaying()) << "replacing the clip of a playing source stops it";
    EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilentAndLeavesNoVoice) {
    AudioSource* s = NewSource(ConstantClip("long", 2.0));
    s->loop = true;
    s->Play();
    Listen(2);
    EXPECT_EQ(audio_->mixer().voiceCount(), 1u);
    Destroy(s->gameObject());
    Listen(1);  // destroyed at the end of this frame
    EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
    EXPECT_EQ(AudibleFrames(Listen(3)), 0u);
}

TEST_F(AudioSourceTest, ARecordedWavHoldsTheClipAtTheRightTimeAndLength) {
    auto beep = Resources::Load<AudioClip>("AudioTest/beep48k");  // 0.25 s, 12000 frames
    ASSERT_TRUE(beep);
    std::string path = TempDir() + "/heard.wav";
    ASSERT_TRUE(audio_->StartRecording(path));
    Listen(30);  // 0.5 s of silence
    NewSource(beep)->Play();
    Listen(15);
    EXPECT_GT(std::filesystem::file_size(path), 44u + 4u * 24000u) << "written as it is mixed";
    Listen(15);
    audio_->StopRecording();

    auto heard = AudioClip::LoadFile(path, "heard");
    ASSERT_TRUE(heard) << log_.text();
    EXPECT_EQ(heard->frequency(), 48000);
    EXPECT_EQ(heard->channels(), 2);
    ASSERT_EQ(heard->samples(), 48000) << "one second was mixed";
    int mismatches = 0;
    for (int i = 0; i < heard->samples(); ++i) {
        float expected = (i >= 24000 && i < 36000) ? beep->Sample(i - 24000, 0) : 0.0f;
        for (int c = 0; c < 2; ++c)
            if (std::fabs(heard->Sample(i, c) - expected) > 1.5f / 32768 && mismatches++ < 5)
                ADD_FAILURE() << "frame " << i << " side " << c << ": " << heard->Sample(i, c) << " vs "
                              << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace qe
