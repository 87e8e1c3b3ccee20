// What a monkey's lucky pass of the parents' exit costs: the engine of a lesson torn down and a fresh
// one built on the same off-screen screen and sound device, and its first frame, which loads a
// lesson (timed); then a second of that lesson played (not timed). With it, the memory still held:
// a segment must leave nothing behind, so the resident size stays level however many engines a run
// goes through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "BenchSupport.h"
#include "app/StandardSystems.h"
#include "engine/core/Engine.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

long ResidentKilobytesNow() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * 4 : 0;  // 4 KiB pages
}

void PlayOn(qe::Engine& engine, int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(1.0 / 60);
}

void BM_FreshEngineAfterALuckyPass(benchmark::State& state) {
    std::unique_ptr<qe::Engine> engine = qe::bench::StartLesson(2, 1, true);
    PlayOn(*engine, 60);
    long letter = 0;
    auto next = [&] {
        engine = qe::RebuildEngine(std::move(engine), static_cast<uint64_t>(++letter));
        SaveScene::Scene() = static_cast<int>(letter % 26);
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(letter % 26);
        engine->LoadScene("QuiboABC_Gameplay");
        PlayOn(*engine, 1);
    };
    // A round of the letters first fills what the process keeps for good (the allocator's pools).
    for (int i = 0; i < 26; ++i) {
        next();
        PlayOn(*engine, 59);
    }
    const long settled = ResidentKilobytesNow();
    for (auto _ : state) {
        next();
        state.PauseTiming();
        PlayOn(*engine, 59);
        state.ResumeTiming();
    }
    const long after = ResidentKilobytesNow();
    state.counters["resident_kB"] = static_cast<double>(after);
    state.counters["kB_per_engine"] =
        static_cast<double>(after - settled) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FreshEngineAfterALuckyPass)->Unit(benchmark::kMillisecond)->Iterations(52);

}  // namespace
