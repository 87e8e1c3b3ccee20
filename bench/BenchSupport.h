// What the benchmarks over the real game share: a fresh engine over the packaged assets started in a
// lesson, and frames timed while the scene is kept as busy as it was set up to be.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/StandardSystems.h"
#include "engine/audio/detail/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/render/detail/Graphics.h"
#include "game/frame/SceneCtrlABC.h"

namespace qe::bench {

// A fresh engine on `seed`, in the lesson of `letter` (0 for A) as --letter starts it: with the
// headless renderer at 1024 x 768 when `render`, else with no renderer, so that a frame is its update
// alone. An engine made before must be gone first, so that this one is the current one.
inline std::unique_ptr<Engine> StartLesson(int letter, uint64_t seed, bool render) {
    EngineOptions o;
    o.seed = seed;
    o.dataDir = QUIBO_SOURCE_ASSETS;
    o.prefsDir = (std::filesystem::temp_directory_path() / "quibo-bench-prefs").string();
    auto engine = std::make_unique<Engine>(o);
    if (render)
        InstallHeadlessSystems(*engine, 1024, 768);
    else
        InstallStandardSystems(*engine, nullptr, nullptr);
    SaveScene::Scene() = letter;
    SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter);
    engine->LoadScene("QuiboABC_Gameplay");
    return engine;
}

// Times one frame of `engine` an iteration; after every `every` frames, untimed, `stir` starts again
// what has run out (runs, bursts, effects), so every timed frame is as busy as the first.
template <class Stir>
void TimeStirredFrames(benchmark::State& state, Engine& engine, int every, Stir stir) {
    int frames = 0;
    for (auto _ : state) {
        engine.Tick(1.0 / 60);
        if (++frames % every == 0) {
            state.PauseTiming();
            stir();
            state.ResumeTiming();
        }
    }
}

}  // namespace qe::bench
