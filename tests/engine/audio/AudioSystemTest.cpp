// The audio system on the virtual clock with the null device: the global pause and a lost focus hold
// every source, and a recording holds what was mixed at the right time and length.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "AudioSourceTestSupport.h"
#include "AudioTestSupport.h"
#include "engine/assets/Resources.h"

namespace qe {
namespace {

using AudioSourceTest = test::AudioEngineTest;
using test::NewSource;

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

TEST_F(AudioSourceTest, ARecordingCutOffBeforeItsEndStillPlaysToNearThatPoint) {
    // A run killed with its window (the X server going away) never stops its recording: what is on
    // disk must already be a WAV whose header covers all but the last second.
    std::string path = TempDir() + "/killed.wav";
    ASSERT_TRUE(audio_->StartRecording(path));
    NewSource(ConstantClip("half", 3.0, 0.5f))->Play();
    Listen(150);  // 2.5 s
    auto onDisk = AudioClip::LoadFile(path, "killed");
    ASSERT_TRUE(onDisk) << log_.text();
    EXPECT_GE(onDisk->samples(), 2 * 48000);
    EXPECT_LE(onDisk->samples(), 150 * 800);
    EXPECT_NEAR(onDisk->Sample(onDisk->samples() - 1, 0), 0.5f, 1.5f / 32768);
    audio_->StopRecording();
    EXPECT_EQ(AudioClip::LoadFile(path, "stopped")->samples(), 150 * 800);
}

}  // namespace
}  // namespace qe
