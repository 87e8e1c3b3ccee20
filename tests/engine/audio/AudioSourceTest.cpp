// Audio sources on the virtual clock with the null device: what is heard, for how long, and how play,
// loop, pause, mute, play-on-awake, disabling and destruction change it.
#include <gtest/gtest.h>

#include <vector>

#include "AudioSourceTestSupport.h"
#include "AudioTestSupport.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"

namespace qe {
namespace {

using AudioSourceTest = test::AudioEngineTest;
using test::NewSource;

// The mixer runs at 48000 frames a second and the clock at 60, so one Listen step gives 800 stereo
// frames, and half a second is 24000 of them, or 30 steps. The sums in the tests below rest on the
// same numbers.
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
        // The limit of 40 makes a source that does not stop fail the check on stoppedAt, which
        // stays -1, instead of looping for ever.
        for (int frame = 1; frame <= 40 && stoppedAt < 0; ++frame) {
            std::vector<float> f = Listen(1);
            heard.insert(heard.end(), f.begin(), f.end());
            // timeSamples counts in the clip's own rate, rounded down: at 22050 Hz the first step
            // gives 367 (from 367.5) and the second 735. The LL matters at 96000 Hz, where the
            // product passes the range of a 32-bit int from frame 28 on.
            if (!s->isPlaying())
                stoppedAt = frame;
            else
                EXPECT_EQ(s->timeSamples(), frame * 800LL * c.frequency / 48000)
                    << c.frequency << " frame " << frame;
        }
        EXPECT_EQ(stoppedAt, c.endFrame) << c.frequency;
        // Counted in mixer frames, so the clip's rate makes no difference: 11025 samples at 22050
        // Hz and 48000 at 96000 Hz both last 24000 frames.
        EXPECT_EQ(AudibleFrames(heard), 24000u) << c.frequency;
        EXPECT_EQ(s->timeSamples(), 0) << "an ended source is rewound";
        EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
        // Clears the source away so that the next case starts with no other in the scene.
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
    // 75 steps are 60000 frames, exactly five passes of 12000, so the position has just wrapped to
    // the start.
    EXPECT_EQ(s->timeSamples(), 0);
    Listen(6);  // 0.1 s into the sixth pass
    EXPECT_EQ(s->timeSamples(), 4800);
    EXPECT_FLOAT_EQ(s->time(), 0.1f);
    s->loop = false;  // the pass in progress still finishes
    // There is room for 12000 frames here, but only the 7200 left of the sixth pass are heard; a
    // new pass would fill all 15 steps.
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
    // Ten steps of 800. The position must read the same after the 20 silent steps below.
    EXPECT_EQ(s->timeSamples(), 8000);
    EXPECT_EQ(AudibleFrames(Listen(20)), 0u);
    EXPECT_EQ(s->timeSamples(), 8000);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // 16000 frames remain, which is 20 steps; the ten extra show that it ends there.
    std::vector<float> after = Listen(30);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudibleFrames(before) + AudibleFrames(after), 24000u) << "nothing skipped, nothing repeated";

    s->Play();
    Listen(5);
    // Stop rewinds to the start, where Pause keeps the place.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    s->UnPause();  // only a paused source resumes
    EXPECT_FALSE(s->isPlaying());
    s->SetTime(0.25f);  // set while stopped: the next play starts there
    s->Play();
    // Starting at 0.25 s leaves 12000 of the clip's 24000 frames.
    EXPECT_EQ(AudibleFrames(Listen(30)), 12000u);
}

TEST_F(AudioSourceTest, MuteIsSilentButKeepsTimeAndVolumeScalesWhatIsHeard) {
    AudioSource* muted = NewSource(ConstantClip("half", 0.5, 0.5f));
    muted->mute = true;
    muted->Play();
    EXPECT_EQ(AudibleFrames(Listen(15)), 0u);
    // The position moves on as if the source were heard: 15 steps of 800. The next 15 bring it to
    // the clip's end.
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
    // The clip's own 0.5 at full volume; a factor of 2 would have given 1.0.
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
}

TEST_F(AudioSourceTest, MusicAndEffectsEachFollowTheirOwnVolumeAlsoWhilePlaying) {
    AudioSource* song = NewSource(ConstantClip("song", 1.0, 0.4f));
    song->music = true;
    song->loop = true;
    AudioSource* voice = NewSource(ConstantClip("voice", 1.0, 0.2f));
    voice->loop = true;
    song->Play();
    voice->Play();
    struct Case {
        float effects, music, heard;
    };
    // The expected level is 0.4 times the music volume plus 0.2 times the effects volume, each
    // volume held between 0 and 1. So 0.5 and 0 give 0.1, and 2 and -1 count as 1 and 0, giving
    // 0.2.
    for (const Case& c : {Case{1.0f, 1.0f, 0.6f}, Case{1.0f, 0.5f, 0.4f}, Case{0.5f, 0.0f, 0.1f},
                          Case{0.0f, 1.0f, 0.4f}, Case{2.0f, -1.0f, 0.2f}}) {
        audio_->SetBusVolumes(c.effects, c.music);
        std::vector<float> heard = Listen(2);
        // Reads the last sample of the two steps, the level the change has settled at.
        EXPECT_NEAR(heard.back(), c.heard, 1e-6) << "effects " << c.effects << ", music " << c.music;
    }
    // A source started after the change is heard at the new volume from its first buffer.
    audio_->SetBusVolumes(1.0f, 0.25f);
    // Both stop, so the effects voice adds nothing to the next reading: the song alone gives 0.4 *
    // 0.25 = 0.1. The very first sample is read, so a slide from the old volume would show.
    song->Stop();
    voice->Stop();
    song->Play();
    EXPECT_NEAR(Listen(1)[0], 0.1f, 1e-6);
}

TEST_F(AudioSourceTest, TwoVoicesSumButNeverPastFullScale) {
    AudioSource* a = NewSource(ConstantClip("a", 0.5, 0.3f));
    AudioSource* b = NewSource(ConstantClip("b", 0.5, 0.3f));
    AudioSource* c = NewSource(ConstantClip("c", 0.5, 0.9f));
    a->Play();
    b->Play();
    std::vector<float> heard = Listen(1);
    EXPECT_FLOAT_EQ(heard[0], 0.6f) << "quiet sums are exact";
    // The plain sum would now be 1.5. The result has to stay loud, above 0.8, without passing 1.0.
    c->Play();
    heard = Listen(1);
    for (float x : heard) {
        EXPECT_GT(x, 0.8f);
        EXPECT_LE(x, 1.0f);
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeFromDataDisabledSourcesAndSwappedClips) {
    auto speaker = Resources::Load<Prefab>("AudioTest/Speaker");
    auto quiet = Resources::Load<Prefab>("AudioTest/QuietSpeaker");
    ASSERT_TRUE(speaker && quiet) << log_.text();
    auto* played = Instantiate(speaker)->GetComponent<AudioSource>();
    auto* waiting = Instantiate(quiet)->GetComponent<AudioSource>();
    ASSERT_TRUE(played && waiting);
    // No Tick has run since Instantiate, so playing has already begun by the time it returns.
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
    // The component itself is enabled again by now, so only the inactive object can hold back the
    // next Play.
    played->gameObject()->SetActive(false);
    played->Play();
    EXPECT_FALSE(played->isPlaying()) << "nor does one on an inactive object";
    EXPECT_EQ(AudibleFrames(Listen(3)), 0u);

    AudioSource* s = NewSource(ConstantClip("first", 0.5));
    s->Play();
    s->clip = ConstantClip("second", 0.5);
    // The swap is checked after a step of the clock. The old voice is gone by then and the new
    // clip has not started by itself; it needs its own Play.
    Listen(1);
    EXPECT_FALSE(s->isPlaying()) << "replacing the clip of a playing source stops it";
    EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ADestroyedSourceFallsSilentAndLeavesNoVoice) {
    AudioSource* s = NewSource(ConstantClip("long", 2.0));
    // Looping rules out the clip simply running out, so the silence below can only come from the
    // destruction.
    s->loop = true;
    s->Play();
    Listen(2);
    EXPECT_EQ(audio_->mixer().voiceCount(), 1u);
    Destroy(s->gameObject());
    Listen(1);  // destroyed at the end of this frame
    EXPECT_EQ(audio_->mixer().voiceCount(), 0u);
    EXPECT_EQ(AudibleFrames(Listen(3)), 0u);
}

}  // namespace
}  // namespace qe
