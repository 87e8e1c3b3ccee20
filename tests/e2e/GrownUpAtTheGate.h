// A grown-up at the lock, through the pointer alone: taps the lock, reads the gate's question off the
// screen and taps its result as often as the gate asks (or one wrong answer), and taps the corner's
// buttons by their path under the overlay.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "OverlayButtonAt.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIDialogVerify.h"

namespace qe::test {

class GrownUpAtTheGate {
  public:
    // `tick` runs one frame of the game.
    GrownUpAtTheGate(Engine& engine, std::function<void()> tick) : engine_(engine), tick_(std::move(tick)) {}

    void Tap(const std::string& path) { TapAt(OverlayButtonAt(engine_, path)); }
    // Returns on the frame after the tap's release, when its click has been handled.
    void TapAt(glm::vec2 at) {
        PointerDriver& driver = engine_.GetSystem<InputSystem>()->driver();
        driver.Tap(at);
        for (int f = 0; f < 30 && !driver.idle(); ++f) tick_();
        tick_();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) tick_();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    UIDialogVerify* Gate() const {
        UIControllerABC* ui = UIControllerABC::Instance();
        GameObject* gate = ui ? ui->m_gUIVS.get() : nullptr;
        return gate ? gate->GetComponent<UIDialogVerify>() : nullptr;
    }
    // Taps the lock and answers: right every time the gate asks, or once wrong. True when the gate
    // was up with its answers taking taps.
    bool OpenTheLock(bool right = true) {
        Tap("ParentExit");
        return AnswerTheGate(right);
    }
    // Answers the gate that is up, as OpenTheLock does.
    bool AnswerTheGate(bool right = true) {
        UIDialogVerify* gate = Gate();
        if (!gate || !gate->gameObject()->activeSelf()) {
            ADD_FAILURE() << "the lock opened no gate";
            return false;
        }
        for (int n = 0; n < UIDialogVerify::kRightAnswersToPass; ++n) {
            if (!WaitForAnswers(*gate)) return false;
            Tap(AnswerPath(*gate, right));
            if (!right) break;
        }
        return true;
    }

  private:
    bool WaitForAnswers(UIDialogVerify& gate) {
        for (int f = 0; f < 180; ++f) {
            bool ready = !gate.p_AnswerBtnList.empty();
            for (const auto& b : gate.p_AnswerBtnList) ready = ready && b && b->IsInteractable();
            if (ready) return true;
            tick_();
        }
        ADD_FAILURE() << "the gate's answers never took taps";
        return false;
    }
    // The path of the answer showing the question's result (as read on the screen), or of another.
    static std::string AnswerPath(UIDialogVerify& gate, bool right) {
        int a = 0, b = 0;
        char op = 0;
        std::sscanf(gate.p_QuestionTM->text().c_str(), "%d %c %d", &a, &op, &b);
        const std::string result = std::to_string(op == '+' ? a + b : a * b);
        for (size_t i = 0; i < gate.p_AnswerTMList.size(); ++i)
            if ((gate.p_AnswerTMList[i]->text() == result) == right)
                return "ParentGate/Dialog/Answer_" + std::to_string(i);
        ADD_FAILURE() << "no answer to tap";
        return {};
    }

    Engine& engine_;
    std::function<void()> tick_;
};

}  // namespace qe::test
