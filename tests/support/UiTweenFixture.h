// An engine with the tween and animator systems, for UI colours moved by tweens and animator clips.
#pragma once

#include <memory>

#include "TestEngine.h"
#include "engine/animator/detail/AnimatorSystem.h"
#include "engine/tween/detail/TweenSystem.h"

namespace qe::test {

class UiTweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<TweenSystem>());
        engine().AddSystem(std::make_unique<AnimatorSystem>());
    }
};

}  // namespace qe::test
