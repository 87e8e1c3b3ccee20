// Costs of the tween system: a frame of 64,000 float tweens side by side with the tweeny library on the
// same work, the same frame with a type-erased setter, over several curves and with loops ending every
// frame, and heap allocations per tween started once the pool is warm.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/detail/TweenSystem.h"

// ---- counting heap allocations -------------------------------------------------------------------

namespace {
size_t g_allocations = 0;
void* Allocate(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kTweens = 64000;
constexpr float kLongSeconds = 3600.0f;  // no tween ends while a benchmark runs
constexpr double kFrame = 1.0 / 60.0;

struct Rig {
    Rig() { tweens = engine.AddSystem(std::make_unique<qe::TweenSystem>()); }
    qe::Engine engine;
    qe::TweenSystem* tweens;
};

qe::Tweener StartFloat(std::vector<float>& values, int i) {
    float* v = &values[static_cast<size_t>(i)];
    return qe::DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLongSeconds);
}

// One frame of the tween phase over 64,000 float tweens (default ease, out quad), each writing its value.
void BM_Frame64kFloatTweens_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) StartFloat(values, i);
    rig.engine.Tick(kFrame);  // the tweens start counting from the next frame on
    for (auto _ : state) {
        rig.tweens->Tweens(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame64kFloatTweens_Ours)->Unit(benchmark::kMicrosecond);

// The same work with tweeny: out-quad floats stepped by one frame each, the value stored.
void BM_Frame64kFloatTweens_Tweeny(benchmark::State& state) {
    const int frames = static_cast<int>(kLongSeconds * 60);
    std::vector<float> values(kTweens, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(frames).via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            values[static_cast<size_t>(i)] = tweens[static_cast<size_t>(i)].step(1);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame64kFloatTweens_Tweeny)->Unit(benchmark::kMicrosecond);

// The same frame with the setter behind a std::function, which running tweens call through its type
// erasure: the slow kind of writer.
void BM_Frame64kFloatTweensFunctionSetter_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        rig.tweens->StartValue({0, 0, 0, 0}, {1, 0, 0, 0}, kLongSeconds,
                               [v](const glm::vec4& x) { *v = x.x; });
    }
    rig.engine.Tick(kFrame);
    for (auto _ : state) {
        rig.tweens->Tweens(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame64kFloatTweensFunctionSetter_Ours)->Unit(benchmark::kMicrosecond);

// 64,000 floats over four curves (four groups), one in four a yoyo on its way back.
void BM_Frame64kFloatTweensFourEases_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    constexpr qe::Ease kEases[] = {qe::Ease::Linear, qe::Ease::OutQuad, qe::Ease::InOutSine,
                                   qe::Ease::OutBack};
    for (int i = 0; i < kTweens; ++i) {
        qe::Tweener t = StartFloat(values, i).SetEase(kEases[i % 4]);
        if (i % 4 == 3) t.SetLoops(-1, qe::LoopType::Yoyo);
    }
    rig.engine.Tick(kFrame);
    for (auto _ : state) {
        rig.tweens->Tweens(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame64kFloatTweensFourEases_Ours)->Unit(benchmark::kMicrosecond);

// 64,000 endless loops of 0.5 to 1.5 s: about one in a hundred ends a loop each frame and goes through
// the one-by-one step (its loop callback, its new loop) before running with the rest again.
void BM_Frame64kFloatLoopsEnding_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    int loopsDone = 0;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        const float seconds = 0.5f + static_cast<float>(i % 1000) / 1000.0f;
        qe::DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, seconds)
            .SetLoops(-1)
            .OnStepComplete([&loopsDone] { ++loopsDone; });
    }
    rig.engine.Tick(kFrame);
    for (auto _ : state) {
        rig.tweens->Tweens(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["loops/frame"] =
        benchmark::Counter(static_cast<double>(loopsDone) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Frame64kFloatLoopsEnding_Ours)->Unit(benchmark::kMicrosecond);

// A frame of transform moves, the common tween in the game, for scale against the float ones.
void BM_Frame8kLocalMoves_Ours(benchmark::State& state) {
    Rig rig;
    for (int i = 0; i < 8000; ++i)
        qe::DOLocalMove(qe::GameObject::Create("m")->transform(), {100, 50, 0}, kLongSeconds);
    rig.engine.Tick(kFrame);
    for (auto _ : state) rig.tweens->Tweens(static_cast<float>(kFrame));
    state.SetItemsProcessed(state.iterations() * 8000);
}
BENCHMARK(BM_Frame8kLocalMoves_Ours)->Unit(benchmark::kMicrosecond);

// Heap allocations per tween started with the pool warm: start 64,000, end them, start again.
template <class StartFn>
void MeasureStarts(benchmark::State& state, Rig& rig, StartFn start) {
    for (int i = 0; i < kTweens; ++i) start(i);  // warm-up: the pool and its lists reach their size
    rig.tweens->KillAll();
    size_t allocations = 0, started = 0;
    for (auto _ : state) {
        size_t before = g_allocations;
        for (int i = 0; i < kTweens; ++i) start(i);
        allocations += g_allocations - before;
        started += kTweens;
        state.PauseTiming();
        rig.tweens->KillAll();
        state.ResumeTiming();
    }
    state.counters["allocs/tween"] = static_cast<double>(allocations) / static_cast<double>(started);
    state.SetItemsProcessed(static_cast<int64_t>(started));
}

void BM_Start_FloatWithSmallCallback_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    int done = 0;
    MeasureStarts(state, rig, [&](int i) {
        StartFloat(values, i).SetEase(qe::Ease::InOutQuad).OnComplete([&done] { ++done; });
    });
}
BENCHMARK(BM_Start_FloatWithSmallCallback_Ours)->Unit(benchmark::kMillisecond);

void BM_Start_FloatWithBigCallback_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<float> values(kTweens, 0.0f);
    std::array<int, 16> big{};
    MeasureStarts(state, rig,
                  [&](int i) { StartFloat(values, i).OnComplete([big] { benchmark::DoNotOptimize(big); }); });
}
BENCHMARK(BM_Start_FloatWithBigCallback_Ours)->Unit(benchmark::kMillisecond);

void BM_Start_LocalMoveAndShake_Ours(benchmark::State& state) {
    Rig rig;
    std::vector<qe::GameObject*> objects;
    for (int i = 0; i < kTweens; ++i) objects.push_back(qe::GameObject::Create("o"));
    MeasureStarts(state, rig, [&](int i) {
        qe::Transform& t = objects[static_cast<size_t>(i)]->transform();
        if (i % 2)
            qe::DOLocalMove(t, {1, 2, 0}, 1.0f).SetLoops(2, qe::LoopType::Yoyo);
        else
            qe::DOShakeRotation(t, 0.5f, 20.0f);
    });
}
BENCHMARK(BM_Start_LocalMoveAndShake_Ours)->Unit(benchmark::kMillisecond);

void BM_Start_Float_Tweeny(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kTweens);
    size_t allocations = 0, started = 0;
    for (auto _ : state) {
        size_t before = g_allocations;
        for (int i = 0; i < kTweens; ++i)
            tweens.push_back(tweeny::from(0.0f).to(1.0f).during(60).via(tweeny::easing::quadraticInOut));
        allocations += g_allocations - before;
        started += kTweens;
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
    state.counters["allocs/tween"] = static_cast<double>(allocations) / static_cast<double>(started);
    state.SetItemsProcessed(static_cast<int64_t>(started));
}
BENCHMARK(BM_Start_Float_Tweeny)->Unit(benchmark::kMillisecond);

// Prints the usual table, then the frame cost of ours over tweny's for the same 64,000 tweens.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatio() const {
        auto ours = seconds_.find("BM_Frame64kFloatTweens_Ours");
        auto theirs = seconds_.find("BM_Frame64kFloatTweens_Tweeny");
        if (ours == seconds_.end() || theirs == seconds_.end() || theirs->second <= 0) return;
        std::printf("\n64,000 float tweens per frame: ours %.0f us, tweeny %.0f us, ours/tweeny = %.2f\n",
                    ours->second, theirs->second, ours->second / theirs->second);
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
