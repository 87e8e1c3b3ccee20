// The mixer on its own: resampling keeps durations and interpolates, mono spreads to both sides,
// overlapping voices never leave [-1, 1], and the limiter leaves quiet signals untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"

namespace qe {
namespace {

// The length of `frame` sets the channel count: {0.3f} makes a mono clip, {0.2f, -0.4f} a stereo
// one with its samples interleaved left, right.
std::shared_ptr<AudioClip> Constant(int frequency, int frames, std::vector<float> frame) {
    std::vector<float> data;
    for (int i = 0; i < frames; ++i) data.insert(data.end(), frame.begin(), frame.end());
    return AudioClip::FromSamples("c", static_cast<int>(frame.size()), frequency, std::move(data));
}

// Mixes in device-sized buffers until the voice has ended; returns every output frame.
std::vector<float> MixUntilEnded(Mixer& mixer, Mixer::VoiceId id, int bufferFrames = 512) {
    // Each output frame is two floats, so the buffer holds twice bufferFrames.
    std::vector<float> all, buffer(static_cast<size_t>(bufferFrames) * 2);
    Mixer::VoiceState state;
    // The loop also ends when State no longer knows the voice, and after 10000 buffers, so a voice
    // that never ends fails a test instead of hanging it. Whole buffers are kept, so the result
    // usually runs on past the voice's end with silence.
    for (int guard = 0; guard < 10000 && mixer.State(id, state) && !state.ended; ++guard) {
        mixer.Mix(buffer.data(), bufferFrames);
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    return all;
}

// Counts stereo frames, not samples: a frame counts once if either side differs from exactly zero.
// The count equals a sound's length only for clips without zero samples, which is why the tests
// that use it play constant ones.
size_t Audible(const std::vector<float>& stereo) {
    size_t n = 0;
    for (size_t i = 0; i < stereo.size(); i += 2) n += stereo[i] != 0.0f || stereo[i + 1] != 0.0f;
    return n;
}

TEST(AudioMixerTest, ResamplingKeepsEveryClipsDuration) {
    // About half a second at any rate lasts, at 48 kHz, the frames that cover it: no more, no fewer.
    for (int rate : {8000, 11025, 22050, 44100, 48000, 96000}) {
        Mixer mixer;
        // 64 bits because the product below reaches 48000 * 48000 = 2304000000 at 96000 Hz, more
        // than a 32-bit int holds.
        const int64_t frames = rate / 2;
        mixer.Play(1, Constant(rate, static_cast<int>(frames), {0.5f}), 0, {});
        // The 1 is the voice id given to Play; the buffer size stays at its default of 512 frames.
        std::vector<float> out = MixUntilEnded(mixer, 1);
        // Rounds up, since a last output frame that is only partly covered is still heard. At
        // 11025 Hz, 5512 frames last 23997.8 output frames, so 23998 must be audible.
        EXPECT_EQ(Audible(out), static_cast<size_t>((frames * 48000 + rate - 1) / rate)) << rate << " Hz";
    }
}

// At 24000 Hz each output frame moves half a source frame, so output frame f reads the ramp at f /
// 2 and should give 0.1 * f / 2. Frame 3 lies midway between 0.1 and 0.2, at 0.15.
TEST(AudioMixerTest, UpsamplingInterpolatesBetweenNeighbours) {
    std::vector<float> ramp;
    for (int i = 0; i < 8; ++i) ramp.push_back(0.1f * i);
    Mixer mixer;
    mixer.Play(1, AudioClip::FromSamples("ramp", 1, 24000, ramp), 0, {});
    std::vector<float> out(32);
    mixer.Mix(out.data(), 16);
    for (int f = 0; f < 15; ++f) EXPECT_NEAR(out[2 * f], 0.05f * f, 1e-6f) << "frame " << f;
    // Output frame 15 falls at source position 7.5, past the last sample, which is 0.7. Blending
    // with silence would give 0.35.
    EXPECT_NEAR(out[30], 0.7f, 1e-6f) << "the last frame is held, not blended with silence";
    Mixer::VoiceState state;
    ASSERT_TRUE(mixer.State(1, state));
    // Eight source frames fill exactly the 16 output frames mixed, so the voice is over after this
    // one call, yet its state can still be read.
    EXPECT_TRUE(state.ended);
}

TEST(AudioMixerTest, MonoIsHeardOnBothSidesAndStereoKeepsItsSides) {
    Mixer mixer;
    mixer.Play(1, Constant(48000, 100, {0.3f}), 0, {});
    mixer.Play(2, Constant(48000, 100, {0.2f, -0.4f}), 0, {});
    std::vector<float> out(20);
    mixer.Mix(out.data(), 10);
    // The mono 0.3 is added to each side of the stereo clip: 0.3 + 0.2 on the left, 0.3 - 0.4 on
    // the right.
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], -0.1f, 1e-6f);
    mixer.Stop(1);
    mixer.Mix(out.data(), 10);
    // The stopped voice is gone from the very first frame, with no fade. Mix also overwrites the
    // buffer: adding to the old contents would give 0.7 here.
    EXPECT_NEAR(out[0], 0.2f, 1e-6f);
    EXPECT_NEAR(out[1], -0.4f, 1e-6f);
}

TEST(AudioMixerTest, LoudOverlapsBendInsideUnitAndNeverWrap) {
    Mixer mixer;
    mixer.Play(1, Constant(48000, 1000, {0.7f}), 0, {});
    mixer.Play(2, Constant(48000, 1000, {0.7f}), 0, {});
    mixer.Play(3, Constant(48000, 1000, {-0.9f, 0.9f}), 0, {.volume = 0.5f});
    std::vector<float> out(2 * 512);
    mixer.Mix(out.data(), 512);
    // Left: 0.7 + 0.7 - 0.45 = 0.95; right: 0.7 + 0.7 + 0.45 = 1.85.
    EXPECT_GT(out[0], 0.8f);
    // Strictly below the plain sum, so the limiter already bends at 0.95, while the table below
    // wants 0.8 passed through unchanged.
    EXPECT_LT(out[0], 0.95f);
    EXPECT_GT(out[1], out[0]);
    EXPECT_LE(out[1], 1.0f);
    for (float s : out) EXPECT_LE(std::fabs(s), 1.0f);

    struct Case {
        float in;
        float out;  // NaN: only the bound and sign are checked
    } cases[] = {{0.0f, 0.0f},
                 {0.5f, 0.5f},
                 {-0.8f, -0.8f},
                 {1.0f, NAN},
                 {-2.0f, NAN},
                 {50.0f, 1.0f},
                 {-1e30f, -1.0f},
                 {std::numeric_limits<float>::infinity(), 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    float previous = -1.0f;
    for (const Case& c : cases) {
        float y = Mixer::Limit(c.in);
        EXPECT_LE(std::fabs(y), 1.0f) << c.in;
        // NaN marks a row by its expected output, not its input. The row with a NaN input expects
        // 0, so it takes the exact comparison.
        if (!std::isnan(c.out))
            EXPECT_FLOAT_EQ(y, c.out) << c.in;
        else
            EXPECT_TRUE(std::fabs(y) > 0.8f && std::signbit(y) == std::signbit(c.in)) << c.in << " -> " << y;
    }
    // Monotonic across the knee: louder in is never quieter out.
    for (float x = 0.0f; x < 4.0f; x += 0.01f) {
        float y = Mixer::Limit(x);
        EXPECT_GE(y, previous) << x;
        previous = y;
    }
}

TEST(AudioMixerTest, MutedAndPausedVoicesAndTheGlobalPause) {
    Mixer mixer;
    // 2400 source frames last 4800 output frames, far more than this test mixes, so neither voice
    // can end and confuse the counts.
    auto clip = Constant(24000, 2400, {0.5f});  // 0.1 s
    mixer.Play(1, clip, 0, {.mute = true});
    mixer.Play(2, clip, 0, {});
    mixer.SetPaused(2, true);
    std::vector<float> out(2 * 480);
    mixer.Mix(out.data(), 480);  // 10 ms
    EXPECT_EQ(Audible(out), 0u);
    Mixer::VoiceState muted, paused;
    ASSERT_TRUE(mixer.State(1, muted) && mixer.State(2, paused));
    // Positions count source frames, not output frames: 480 frames at 48 kHz are 240 at the clip's
    // 24 kHz.
    EXPECT_EQ(muted.frame, 240) << "muted voices keep time";
    EXPECT_EQ(paused.frame, 0);

    mixer.SetPaused(2, false);
    mixer.SetGlobalPause(true);
    mixer.Mix(out.data(), 480);
    EXPECT_EQ(Audible(out), 0u);
    ASSERT_TRUE(mixer.State(1, muted) && mixer.State(2, paused));
    EXPECT_EQ(muted.frame, 240) << "nothing advances under the global pause";
    EXPECT_EQ(paused.frame, 0);
    mixer.SetGlobalPause(false);
    mixer.Mix(out.data(), 480);
    // Only voice 2 can be heard here, as voice 1 is still muted. It needs both its own pause and
    // the global one lifted.
    EXPECT_EQ(Audible(out), 480u);
}

// A 512-frame buffer lasts 10.67 ms at 48 kHz. The first call after opening or resuming has no gap to
// judge; a pause that makes one long gap never counts.
TEST(AudioMixerTest, CallbacksThatComeLateOrMixTooLongAreCounted) {
    struct Call {
        // A negative gap means there is no earlier callback to measure from.
        double gapMs, tookMs;
    };
    struct Case {
        const char* what;
        std::vector<Call> calls;
        // Late means a gap above two buffers, 21.33 ms, so 21.0 passes while 25.0 and 60.0 count.
        // Too long means mixing for more than half a buffer, 5.33 ms, so 5.0 passes while 5.5, 9.0
        // and 12.0 count.
        uint64_t late, tooLong;
    } cases[] = {
        {"steady", {{-1, 1}, {10.7, 1}, {10.6, 1}, {10.7, 1}}, 0, 0},
        {"a burst then a wait, each within two buffers", {{-1, 1}, {0.1, 1}, {21.0, 1}, {10.7, 1}}, 0, 0},
        {"a stall of two buffers and more", {{-1, 1}, {10.7, 1}, {25.0, 1}, {10.7, 1}, {60.0, 1}}, 2, 0},
        {"a resume after a long pause", {{-1, 1}, {10.7, 1}, {-1, 1}, {10.7, 1}}, 0, 0},
        {"mixes past half a buffer", {{-1, 5.0}, {10.7, 5.5}, {10.7, 9.0}, {10.7, 12.0}}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        for (const Call& call : c.calls) mixer.NoteCallback(call.gapMs / 1000.0, call.tookMs / 1000.0, 512);
        Mixer::CallbackStats s = mixer.callbackStats();
        EXPECT_EQ(s.callbacks, c.calls.size());
        EXPECT_EQ(s.late, c.late);
        EXPECT_EQ(s.tooLong, c.tooLong);
        EXPECT_NEAR(s.bufferSeconds, 512.0 / 48000.0, 1e-9);
    }
}

TEST(AudioMixerTest, TheLogOfStartedClipsKeepsTheNewestInOrderForEachReader) {
    Mixer mixer;
    auto a = AudioClip::FromSamples("Letter-C", 1, 48000, std::vector<float>(100, 0.1f));
    auto b = AudioClip::FromSamples("Wrong", 1, 48000, std::vector<float>(100, 0.1f));
    mixer.Play(1, a, 0, {});
    // The third value is the mute flag: a muted start is logged too, and marked as such.
    mixer.Play(2, b, 0, {1.0f, false, true});
    mixer.Play(1, a, 0, {});        // a replay of the same voice is a start of its own
    mixer.Play(3, nullptr, 0, {});  // nothing to hear: not logged
    // StartedSince returns the starts whose serial is above its argument. Serials begin at 1, so 0
    // asks for everything still kept, and a reader passes the last serial it saw to get only what
    // is new.
    auto all = mixer.StartedSince(0);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].clip, "Letter-C");
    EXPECT_EQ(all[1].clip, "Wrong");
    EXPECT_TRUE(all[1].muted);
    EXPECT_EQ(all[2].serial, 3u);
    auto later = mixer.StartedSince(2);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].serial, 3u);
    EXPECT_TRUE(mixer.StartedSince(3).empty());
    // Past its bound the log keeps only the newest starts; the serials still count every one.
    for (size_t i = 0; i < Mixer::kStartedLogSize + 10; ++i) mixer.Play(4, b, 0, {});
    // Three starts from above plus kStartedLogSize + 10 from the loop; the null clip used up no
    // serial.
    EXPECT_EQ(mixer.startedCount(), Mixer::kStartedLogSize + 13);
    auto kept = mixer.StartedSince(0);
    ASSERT_EQ(kept.size(), Mixer::kStartedLogSize);
    // The 13 oldest entries have been dropped, so the first one left is number 14.
    EXPECT_EQ(kept.front().serial, 14u);
    EXPECT_EQ(kept.back().serial, Mixer::kStartedLogSize + 13);
}

}  // namespace
}  // namespace qe
