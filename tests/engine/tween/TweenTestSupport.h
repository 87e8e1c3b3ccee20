// Shared set-up of the tween tests: an engine on the virtual clock running a TweenSystem.
#pragma once

#include <memory>

#include "TestEngine.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe::test {

class TweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        tweens_ = engine().AddSystem(std::make_unique<TweenSystem>());
    }
    TweenSystem* tweens_ = nullptr;
};

// A tween of a plain float, for the cases about the system rather than what it animates.
inline Tweener FloatTween(float& value, float endValue, float durationSeconds) {
    return DOTween::To([&value] { return value; }, [&value](float v) { value = v; }, endValue,
                       durationSeconds);
}

// A separate engine for one case of a table, so each case starts on frame 0.
struct TweenRig {
    explicit TweenRig(uint64_t seed = 12345) : engine(Options(seed)) {
        tweens = engine.AddSystem(std::make_unique<TweenSystem>());
    }
    static EngineOptions Options(uint64_t seed) {
        EngineOptions o;
        o.seed = seed;
        return o;
    }
    // Runs frames until `done` holds or `maxFrames` passed; returns the frame count reached.
    template <class Pred>
    long TickUntil(double dt, Pred done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) engine.Tick(dt);
        return engine.time().frameCount;
    }
    Engine engine;
    TweenSystem* tweens;
};

}  // namespace qe::test
