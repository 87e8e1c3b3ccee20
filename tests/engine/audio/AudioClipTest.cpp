// Clip decoding: every WAV sample format and Ogg Vorbis against reference data, resource naming, and
// broken or forged files refused with one log line instead of a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestEngine.h"
#include "engine/assets/Json.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/audio/detail/VorbisDecoder.h"

namespace qe {
namespace {

using AudioDecodeTest = test::EngineTest;

// Joins the fixture folder and a file name, extension included, so a test can pick one exact file
// where the same asset exists as both .ogg and .wav.
std::string Fixture(const std::string& name) {
    return std::string(QUIBO_TEST_FIXTURES) + "/Resources/AudioTest/" + name;
}

// Names the clip after the part before the first dot, so "sine_f32.wav" becomes "sine_f32". A name
// without a dot is kept whole, because substr takes npos as "to the end". The result is null when
// the file is refused, so callers assert on it before dereferencing.
std::shared_ptr<AudioClip> LoadFixture(const std::string& name) {
    return AudioClip::LoadFile(Fixture(name), name.substr(0, name.find('.')));
}

// Counts sign changes between neighbouring samples of one channel. A sample of exactly zero counts
// as positive, so going 0.1, 0, -0.1 is one crossing, not two. A sine changes sign twice per
// cycle, which lets a test read a pitch from the count: frequency × seconds × 2.
int ZeroCrossings(const AudioClip& clip, int channel) {
    int n = 0;
    for (int i = 1; i < clip.samples(); ++i)
        n += (clip.Sample(i - 1, channel) < 0.0f) != (clip.Sample(i, channel) < 0.0f);
    return n;
}

TEST_F(AudioDecodeTest, EveryWavSampleFormatDecodesToTheSameSine) {
    // The 32-bit float file is the yardstick for the other formats, since it stores samples
    // without rounding them to an integer step.
    auto reference = LoadFixture("sine_f32.wav");
    ASSERT_TRUE(reference) << log_.text();
    // The first frames as sox itself prints them: an independent decoder of the same file.
    const float soxFrames[][2] = {{0.042074143887f, 0.020661532879f},
                                  {0.34650731087f, 0.18800866604f},
                                  {0.5037676692f, 0.35532402992f},
                                  {0.35074067116f, 0.46061611176f}};
    // Pins the yardstick to outside numbers first. Without this, an error shared by all the sample
    // formats would pass the comparisons below.
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR(reference->Sample(i, c), soxFrames[i][c], 1e-6) << i << "," << c;

    // An integer format may miss the float sine by its own rounding: 1/128 for 8 bits, 1/32768 for
    // 16 bits, two steps of 1/8388608 for 24 bits. For 32-bit integers a step is finer than a
    // float can hold near full scale, so the 1e-7 there allows for float rounding instead. The
    // first row compares the yardstick with a second load of itself and must match exactly.
    struct Case {
        const char* file;
        int channels;
        float tolerance;  // one step of the format
    } cases[] = {
        {"sine_f32.wav", 2, 0.0f},
        {"sine_f64.wav", 2, 1e-7f},
        {"sine_u8.wav", 2, 1.0f / 128},
        {"sine_s16.wav", 2, 1.0f / 32768},
        {"sine_s24.wav", 2, 1.0f / 8388608 * 2},
        {"sine_s32.wav", 2, 1e-7f},
        {"sine_mono_s16.wav", 1, 1.0f / 32768},
    };
    for (const Case& c : cases) {
        auto clip = LoadFixture(c.file);
        ASSERT_TRUE(clip) << c.file << "\n" << log_.text();
        // Cuts the four characters of ".wav" to get the expected clip name.
        EXPECT_EQ(clip->name(), std::string(c.file).substr(0, std::strlen(c.file) - 4));
        EXPECT_EQ(clip->frequency(), 8000) << c.file;
        EXPECT_EQ(clip->channels(), c.channels) << c.file;
        EXPECT_EQ(clip->samples(), 800) << c.file;
        // 800 samples per channel at 8000 Hz make 0.1 s; the stereo files do not count their
        // samples twice.
        EXPECT_FLOAT_EQ(clip->length(), 0.1f) << c.file;
        // Keeps the largest deviation, so a bad format fails once per file and not once per
        // sample. The mono file has channel 0 alone and is therefore held against the left side of
        // the yardstick.
        float worst = 0.0f;
        for (int i = 0; i < clip->samples(); ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                worst = std::max(worst, std::fabs(clip->Sample(i, ch) - reference->Sample(i, ch)));
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(AudioDecodeTest, OggVorbisDecodesToItsSourceLengthAndShape) {
    auto source = LoadFixture("tone.wav");
    auto ogg = LoadFixture("tone.ogg");
    ASSERT_TRUE(source && ogg) << log_.text();
    EXPECT_EQ(ogg->frequency(), 22050);
    EXPECT_EQ(ogg->channels(), 1);
    // Vorbis works in blocks, so an equal count means that the padding of the last block was
    // trimmed: 11025 samples, 0.5 s at 22050 Hz.
    EXPECT_EQ(ogg->samples(), source->samples());
    EXPECT_FLOAT_EQ(ogg->length(), 0.5f);
    // Root mean square of the difference. The codec changes individual samples slightly, so the
    // test bounds the average error to 1% of full scale; a shifted, inverted or wrongly scaled
    // tone would go well past that.
    double squaredError = 0.0;
    for (int i = 0; i < ogg->samples(); ++i)
        squaredError += std::pow(ogg->Sample(i, 0) - source->Sample(i, 0), 2);
    EXPECT_LT(std::sqrt(squaredError / ogg->samples()), 0.01) << "lossy, but the same tone";

    auto stereo = LoadFixture("tone_stereo.ogg");
    ASSERT_TRUE(stereo) << log_.text();
    EXPECT_EQ(stereo->frequency(), 44100);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->samples(), 11025);
    // 440 Hz on the left and 660 Hz on the right for a quarter second: the sides are kept apart.
    EXPECT_NEAR(ZeroCrossings(*stereo, 0), 220, 3);
    // 660 Hz × 0.25 s × 2 crossings = 330, against 220 on the left. Swapped or mixed sides would
    // miss by far more than the 3 allowed for the edges.
    EXPECT_NEAR(ZeroCrossings(*stereo, 1), 330, 3);
}

TEST_F(AudioDecodeTest, ResourcesPreferOggAndNameTheClipAfterItsAsset) {
    auto tone = Resources::Load<AudioClip>("AudioTest/tone");  // tone.ogg and tone.wav both exist
    ASSERT_TRUE(tone) << log_.text();
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_EQ(tone->frequency(), 22050);
    // Compares pointers, not contents: a second load must hand out the same clip object.
    EXPECT_EQ(Resources::Load<AudioClip>("AudioTest/tone"), tone);
    auto beep = Resources::Load<AudioClip>("AudioTest/beep48k");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "beep48k");
    EXPECT_FALSE(Resources::Load<AudioClip>("AudioTest/nothing-here"));
}

TEST_F(AudioDecodeTest, BrokenFilesSayWhyInOneLineAndPlayNothing) {
    // What is not audio at all is refused at once; an Ogg file is only checked in full when it is
    // first used (a scene names many clips and plays a few), and is then refused just the same.
    struct Case {
        const char* asset;
        const char* reason;
        bool refusedAtLoad;
    } cases[] = {
        {"truncated", "truncated", false},  // the .ogg, which Resources prefers: cut 200 bytes short
        {"damaged", "checksum", false},     // one byte of an Ogg page changed
        {"notaudio", "neither Ogg Vorbis nor WAV", true},
        {"empty", "neither Ogg Vorbis nor WAV", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        log_.clear();
        std::string path = std::string("AudioTest/") + c.asset;
        std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
        EXPECT_EQ(clip == nullptr, c.refusedAtLoad);
        if (clip) {
            EXPECT_EQ(log_.count(LogLevel::Error), 0u) << "nothing is read yet\n" << log_.text();
            EXPECT_EQ(clip->samples(), 0);
            EXPECT_TRUE(clip->failed());
            EXPECT_EQ(clip->Pcm(), nullptr);
            Mixer mixer;
            mixer.Play(1, clip, 0, {});
            EXPECT_EQ(mixer.voiceCount(), 0u) << "a broken clip starts no voice";
            EXPECT_EQ(mixer.startedCount(), 0u) << "and is not logged as heard";
        }
        EXPECT_EQ(Resources::Load<AudioClip>(path), clip);  // asked again: no second line
        Tick(2);
        EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
        EXPECT_EQ(log_.count(c.reason), 1u) << log_.text();
        EXPECT_EQ(log_.count(c.asset), 1u) << "the line names the file\n" << log_.text();
    }
    log_.clear();
    std::shared_ptr<AudioClip> cut = LoadFixture("truncated.ogg");
    ASSERT_TRUE(cut);
    EXPECT_FLOAT_EQ(cut->length(), 0.0f);
    EXPECT_EQ(log_.count("truncated"), 1u) << log_.text();
    log_.clear();
    EXPECT_FALSE(LoadFixture("truncated.wav"));
    EXPECT_EQ(log_.count("truncated"), 1u) << log_.text();
}

// Trims to `budget` until `clip` lets go of its samples: the decoder drops its hold on them just
// after it says they are complete, and a clip something still holds is never let go.
bool LetGoSoon(const AudioClip& clip, size_t budget) {
    for (int i = 0; i < 500 && clip.decoded(); ++i) {
        AudioClip::KeepDecodedWithin(budget);
        if (clip.decoded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !clip.decoded();
}

// A clip is decoded only when it is wanted, in the background, as 16-bit samples, and lets go of them
// when decoded sound passes its budget and nothing plays it; it decodes again, the same, when next
// played.
TEST_F(AudioDecodeTest, FileClipsDecodeWhenWantedAndLetGoWhenSoundMemoryRunsShort) {
    auto tone = Resources::Load<AudioClip>("AudioTest/tone");
    auto stereo = Resources::Load<AudioClip>("AudioTest/tone_stereo");
    ASSERT_TRUE(tone && stereo) << log_.text();
    EXPECT_FALSE(tone->decoded()) << "loading a clip decodes nothing";
    EXPECT_FALSE(stereo->decoded());

    tone->Prefetch();
    EXPECT_TRUE(tone->decoded());
    std::shared_ptr<const ClipPcm> pcm = tone->Pcm();
    ASSERT_TRUE(pcm);
    pcm->WaitComplete();
    EXPECT_EQ(pcm->frames(), 11025);
    ASSERT_NE(pcm->samples16(), nullptr) << "Vorbis is kept as 16-bit samples";
    EXPECT_EQ(pcm->bytes(), 11025u * sizeof(int16_t));
    const float middle = tone->Sample(5000, 0);
    pcm.reset();

    // Both in memory; a budget that holds one keeps the one played last.
    stereo->Pcm()->WaitComplete();
    EXPECT_TRUE(LetGoSoon(*tone, 11025u * 2 * sizeof(int16_t))) << "the clip used longest ago goes first";
    EXPECT_TRUE(stereo->decoded());

    // A voice holds its samples: the clip it plays stays, whatever the budget.
    Mixer mixer;
    mixer.Play(1, stereo, 0, {});
    AudioClip::KeepDecodedWithin(0);
    EXPECT_TRUE(stereo->decoded()) << "a clip a voice plays is never let go";
    mixer.Stop(1);
    EXPECT_TRUE(LetGoSoon(*stereo, 0));

    // Decoded again when wanted again, to the same samples and length.
    EXPECT_EQ(tone->samples(), 11025);
    EXPECT_EQ(tone->Sample(5000, 0), middle);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// A voice started while its clip is still being decoded: a mixer on the game's clock waits for the
// frames and mixes exactly what a clip decoded at once gives; one feeding a card never waits, and a
// voice whose frames are not there yet holds its place instead of skipping ahead.
TEST_F(AudioDecodeTest, AVoiceOfAClipStillDecodingIsHeardWholeAndInOrder) {
    std::string bytes, error;
    ASSERT_TRUE(ReadFileBytes(Fixture("tone_stereo.ogg"), bytes, 1 << 20, error)) << error;
    std::shared_ptr<AudioClip> whole = AudioClip::FromBytes(bytes, "tone_stereo", error);
    ASSERT_TRUE(whole) << error;
    constexpr int kFrames = 12000;  // 11025 frames at 44.1 kHz, and a little silence after

    auto mixAll = [](Mixer& mixer, std::shared_ptr<AudioClip> clip) {
        mixer.Play(1, std::move(clip), 0, {});
        std::vector<float> out(static_cast<size_t>(kFrames) * Mixer::kChannels);
        for (int at = 0; at < kFrames; at += 500) mixer.Mix(out.data() + static_cast<size_t>(at) * 2, 500);
        return out;
    };
    Mixer reference;
    const std::vector<float> expected = mixAll(reference, whole);

    Mixer onTheClock;
    onTheClock.SetWaitForDecoding(true);
    auto decoding = AudioClip::LoadFile(Fixture("tone_stereo.ogg"), "tone_stereo");
    ASSERT_TRUE(decoding);
    EXPECT_EQ(mixAll(onTheClock, decoding), expected) << "the same samples, bit for bit";

    // Feeding a card: whatever the decoder's pace, what is heard is the same samples in order, with
    // at most stretches of silence where a voice waited for its next frames: never a jump.
    LetGoSoon(*decoding, 0);
    Mixer card;
    const std::vector<float> heard = mixAll(card, decoding);
    size_t j = 0;
    while (j < expected.size() && expected[j] == 0.0f) j += Mixer::kChannels;
    size_t i = 0;
    while (i < heard.size() && heard[i] == 0.0f && heard[i + 1] == 0.0f) i += Mixer::kChannels;
    const size_t firstHeard = j;
    for (; i + 1 < heard.size() && j + 1 < expected.size(); i += Mixer::kChannels) {
        if (heard[i] == expected[j] && heard[i + 1] == expected[j + 1]) {
            j += Mixer::kChannels;
        } else if (heard[i] != 0.0f || heard[i + 1] != 0.0f) {
            ADD_FAILURE() << "frame " << i / 2 << " heard " << heard[i] << ", expected frame " << j / 2 << " "
                          << expected[j];
            break;
        }
    }
    EXPECT_GT(j - firstHeard, expected.size() / 2) << "most of the clip was heard";
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// A well-formed 16-bit WAV built in memory, for forging one header field at a time.
struct WavBytes {
    // The defaults agree with one another: blockAlign is channels × bits / 8 = 2. A case that
    // changes one of them must adjust the others, or the file may be refused for a different
    // reason.
    uint16_t format = 1, channels = 1, blockAlign = 2, bits = 16;
    // dataSize is what the header claims and dataPresent is how many bytes really follow; they
    // differ when a case forges a truncated file.
    uint32_t rate = 8000, fmtSize = 16, dataSize = 8, dataPresent = 8;
    bool withFmt = true;
    std::string Build() const {
        std::string b = "RIFF";
        // WAV fields are little-endian, so the low byte goes first: 8000 (0x1F40) is written as 40
        // 1F 00 00.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            b.push_back(static_cast<char>(v));
            b.push_back(static_cast<char>(v >> 8));
        };
        // The 36 bytes between this field and the samples: 4 for "WAVE", 24 for a plain format
        // chunk with its header, 8 for the data chunk's header.
        u32(36 + dataPresent);
        b += "WAVE";
        if (withFmt) {
            b += "fmt ";
            u32(fmtSize);
            // These six fields take 16 bytes whatever fmtSize claims, so a claim of 8 disagrees
            // with what follows. A larger claim is padded with zeros below.
            u16(format), u16(channels), u32(rate), u32(rate * blockAlign), u16(blockAlign), u16(bits);
            b.append(fmtSize > 16 ? fmtSize - 16 : 0, '\0');
        }
        b += "data";
        u32(dataSize);
        for (uint32_t i = 0; i < dataPresent; ++i) b.push_back(static_cast<char>(i * 16));
        return b;
    }
};

TEST(AudioForgedHeaderTest, EveryImplausibleFieldIsRefused) {
    std::string error;
    // The unforged file must load, otherwise the refusals below would prove nothing about the
    // forged fields.
    ASSERT_TRUE(AudioClip::FromBytes(WavBytes{}.Build(), "ok", error)) << error;
    EXPECT_EQ(AudioClip::FromBytes(WavBytes{}.Build(), "ok", error)->samples(), 4);

    struct Case {
        const char* what;
        // Edits a fresh good header in place. The six-channel case also sets blockAlign to 6 × 2 =
        // 12, so that the channel count is the one thing wrong; the case without samples zeroes
        // both sizes, so that the file is not truncated as well.
        std::function<void(WavBytes&)> forge;
        const char* reason;
    } cases[] = {
        {"no channels", [](WavBytes& w) { w.channels = 0; }, "channels"},
        {"six channels", [](WavBytes& w) { w.channels = 6, w.blockAlign = 12; }, "channels"},
        {"rate zero", [](WavBytes& w) { w.rate = 0; }, "sample rate"},
        {"rate absurd", [](WavBytes& w) { w.rate = 1000000000; }, "sample rate"},
        {"12-bit samples", [](WavBytes& w) { w.bits = 12; }, "12-bit"},
        {"block size lies", [](WavBytes& w) { w.blockAlign = 7; }, "block size"},
        {"ADPCM", [](WavBytes& w) { w.format = 2; }, "sample format"},
        {"short format chunk", [](WavBytes& w) { w.fmtSize = 8; }, "format chunk"},
        {"no format chunk", [](WavBytes& w) { w.withFmt = false; }, "no format chunk"},
        {"data larger than the file", [](WavBytes& w) { w.dataSize = 0x7FFFFFF0; }, "truncated"},
        {"no samples", [](WavBytes& w) { w.dataSize = w.dataPresent = 0; }, "no samples"},
        {"extensible too short", [](WavBytes& w) { w.format = 0xFFFE; }, "extensible"},
    };
    for (const Case& c : cases) {
        WavBytes w;
        c.forge(w);
        // A message left by the previous case could otherwise satisfy the search below.
        error.clear();
        EXPECT_FALSE(AudioClip::FromBytes(w.Build(), "forged", error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // Every prefix of a good file is refused, never read past.
    std::string good = WavBytes{}.Build();
    // The good file has 44 header bytes and 8 data bytes. Lengths 0 to 43 cut the header; 44 to 51
    // keep it whole but hold less data than it claims.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(AudioClip::FromBytes(good.substr(0, n), "cut", error)) << n;
}

TEST(AudioForgedHeaderTest, CutOrForgedOggPagesNeverReachTheDecoder) {
    std::string ogg, error;
    ASSERT_TRUE(ReadFileBytes(Fixture("tone.ogg"), ogg, 1 << 20, error)) << error;
    // The uncut file passes the page walk, so the refusals below are due to the cuts.
    ASSERT_TRUE(OggPagesComplete(ogg, error)) << error;
    // Cut anywhere, the file is refused: mid-page by the page walk, at a page boundary by the missing
    // end-of-stream flag.
    for (size_t n = 0; n < ogg.size(); n += 97) {
        EXPECT_FALSE(AudioClip::FromBytes(ogg.substr(0, n), "cut", error)) << n;
    }
    // An Ogg page header has 27 fixed bytes, the last of which (index 26) counts the entries of
    // the segment table that should follow.
    std::string page = ogg.substr(0, 27);
    page[26] = static_cast<char>(255);  // claims 255 segments that are not there
    EXPECT_FALSE(OggPagesComplete(page, error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    std::string trailing = ogg + "junk";
    // The stream before the junk is complete, so this is refused only if the page walk goes on to
    // the last byte of the buffer.
    EXPECT_FALSE(AudioClip::FromBytes(trailing, "junk", error));
    EXPECT_NE(error.find("not an Ogg page"), std::string::npos) << error;
}

}  // namespace
}  // namespace qe
