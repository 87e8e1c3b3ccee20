// Loading a lesson over the packaged assets: the frame that loads the gameplay scene and builds the
// letter's lesson, cold (a fresh engine: nothing read yet) and warm (the same lesson again, as the
// Again and Next buttons load it), with the update alone; and the decoding the clips go through on
// the background thread, against what the load frame paid when it decoded the scene's whole table.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/assets/Json.h"
#include "engine/audio/detail/ClipPcm.h"
#include "engine/audio/detail/PcmBuffer.h"
#include "engine/audio/detail/VorbisDecoder.h"
#include "engine/platform/Log.h"

namespace {

using namespace qe;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLetterC = 2;

std::string Bytes(const std::string& resource) {
    std::string bytes, error;
    ReadFileBytes(std::string(QUIBO_SOURCE_ASSETS) + "/Resources/" + resource + ".ogg", bytes,
                  audio_limits::kMaxFileBytes, error);
    return bytes;
}

// The first frame of a fresh engine in the lesson of C: the scene read and built, the lesson's
// template built, its sounds handed to the decoder. The engine is made and dropped untimed.
void BM_LessonLoadFrameCold(benchmark::State& state) {
    Log::SetDebugEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Engine> engine = bench::StartLesson(kLetterC, 7, false);
        state.ResumeTiming();
        engine->Tick(kFrame);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

// The same lesson loaded again in a running game, after a second of it: what the resource store
// still holds is not read again.
void BM_LessonLoadFrameWarm(benchmark::State& state) {
    Log::SetDebugEnabled(false);
    std::unique_ptr<Engine> engine = bench::StartLesson(kLetterC, 7, false);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 60; ++i) engine->Tick(kFrame);
        engine->LoadScene("QuiboABC_Gameplay");
        state.ResumeTiming();
        engine->Tick(kFrame);
    }
}

// One clip through the background decoder's path: every check, the decoder opened, all frames
// decoded to 16-bit.
void DecodeClip(benchmark::State& state, const std::string& resource) {
    const std::string bytes = Bytes(resource);
    int64_t frames = 0;
    for (auto _ : state) {
        PcmBuffer pcm;
        std::string error;
        if (!DecodeVorbis(bytes, pcm, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        frames = pcm.frames;
        benchmark::DoNotOptimize(pcm.samples16.data());
    }
    state.counters["seconds_of_sound"] = static_cast<double>(frames) / 48000.0;
    state.counters["decoded_bytes"] = static_cast<double>(frames) * sizeof(int16_t);
}
void BM_DecodeWord(benchmark::State& state) {
    DecodeClip(state, "Audio/Words/Word-Cat");
}
void BM_DecodeStory(benchmark::State& state) {
    DecodeClip(state, "Audio/Stories/Story-Cat");
}
void BM_DecodeMenuMusic(benchmark::State& state) {
    DecodeClip(state, "Audio/Music/Menu-Music");
}

// Opening a stream alone: the checks and the decoder's own tables, the part of a clip's cost that
// does not grow with its length.
void BM_OpenVorbisStream(benchmark::State& state) {
    const std::string bytes = Bytes("Audio/Words/Word-Cat");
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<VorbisStream> stream = VorbisStream::Open(bytes, error);
        benchmark::DoNotOptimize(stream.get());
    }
}

// What the load frame used to do: decode every clip of the gameplay scene's table (26 letter names,
// 26 letter sounds, 52 words), whatever the letter.
void BM_DecodeWholeLessonTable(benchmark::State& state) {
    std::vector<std::string> files;
    for (char c = 'A'; c <= 'Z'; ++c) {
        files.push_back(Bytes(std::string("Audio/Letters/Letter-") + c));
        files.push_back(Bytes(std::string("Audio/LetterSounds/") + c));
    }
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QUIBO_SOURCE_ASSETS) + "/Resources/Audio/Words")) {
        if (entry.path().extension() != ".ogg") continue;
        std::string bytes, error;
        ReadFileBytes(entry.path().string(), bytes, audio_limits::kMaxFileBytes, error);
        files.push_back(std::move(bytes));
    }
    for (auto _ : state) {
        for (const std::string& bytes : files) {
            PcmBuffer pcm;
            std::string error;
            DecodeVorbis(bytes, pcm, error);
            benchmark::DoNotOptimize(pcm.samples16.data());
        }
    }
    state.counters["clips"] = static_cast<double>(files.size());
}

}  // namespace

BENCHMARK(BM_LessonLoadFrameCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LessonLoadFrameWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeStory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenVorbisStream)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeWholeLessonTable)->Unit(benchmark::kMillisecond);
