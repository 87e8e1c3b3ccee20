// An engine with the input system on a 2048 × 1536 screen: SDL events handed to it, and the pointer
// actions it made of them counted.
#pragma once

#include <memory>

#include "TestEngine.h"
#include "engine/input/InputSystem.h"

namespace qe::test {

class InputTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().SetScreenSize(2048, 1536);
        input_ = engine().AddSystem(std::make_unique<InputSystem>());
    }
    void Send(const SDL_Event& e) { input_->HandleSdlEvent(e); }
    int Actions(PointerAction::Kind kind) const {
        int n = 0;
        for (auto& a : input_->pointerActions()) n += a.kind == kind;
        return n;
    }
    InputSystem* input_ = nullptr;
};

}  // namespace qe::test
