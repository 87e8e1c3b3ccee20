// Cost of the mixer: one second of 48 kHz stereo output with N voices playing at once, mixed in the
// device's 512-frame buffers, from float clips and from 16-bit ones (as packaged clips are kept).
// The time per iteration is the CPU cost of one second of audio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/audio/detail/PcmBuffer.h"

namespace {

std::shared_ptr<qe::AudioClip> Tone(int frequency, int channels, double hz) {
    const int frames = frequency * 2;  // two seconds, looped
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[static_cast<size_t>(i) * channels + c] =
                0.05f * static_cast<float>(std::sin(6.283185307 * hz * (c + 1) * i / frequency));
    return qe::AudioClip::FromSamples("tone", channels, frequency, std::move(data));
}

// The same tone as the packaged clips are kept: 16-bit samples, as Vorbis decodes to.
std::shared_ptr<qe::AudioClip> Tone16(int frequency, int channels, double hz) {
    const int frames = frequency * 2;
    qe::PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    pcm.frames = frames;
    pcm.samples16.resize(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.samples16[static_cast<size_t>(i) * channels + c] =
                static_cast<int16_t>(1638.0 * std::sin(6.283185307 * hz * (c + 1) * i / frequency));
    return std::make_shared<qe::AudioClip>("tone", std::move(pcm));
}

// The game's mix: voices and effects at 22.05 kHz mono, music at 44.1 kHz stereo, some at the device rate.
void MixOneSecond(benchmark::State& state, bool sameRate, bool sixteenBit = false) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<qe::AudioClip>> clips;
    if (sixteenBit)
        clips = {Tone16(22050, 1, 440), Tone16(44100, 2, 330), Tone16(48000, 1, 550)};
    else if (sameRate)
        clips = {Tone(48000, 1, 440), Tone(48000, 2, 330)};
    else
        clips = {Tone(22050, 1, 440), Tone(44100, 2, 330), Tone(48000, 1, 550)};
    qe::Mixer mixer;
    for (int v = 0; v < voices; ++v)
        mixer.Play(static_cast<qe::Mixer::VoiceId>(v + 1), clips[v % clips.size()], v * 997,
                   {.volume = 0.8f, .loop = true});
    constexpr int kBuffer = 512;
    std::vector<float> out(kBuffer * qe::Mixer::kChannels);
    for (auto _ : state) {
        for (int done = 0; done < qe::Mixer::kDefaultRate; done += kBuffer) {
            mixer.Mix(out.data(), std::min(kBuffer, qe::Mixer::kDefaultRate - done));
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["voices"] = voices;
    // Seconds of audio mixed per second of CPU: how far ahead of real time the mixer runs.
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MixOneSecond(benchmark::State& state) {
    MixOneSecond(state, false);
}
void BM_MixOneSecondNoResampling(benchmark::State& state) {
    MixOneSecond(state, true);
}
void BM_MixOneSecond16Bit(benchmark::State& state) {
    MixOneSecond(state, false, true);
}

}  // namespace

BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecondNoResampling)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecond16Bit)->Arg(32)->Unit(benchmark::kMillisecond);
