// The habits' taps on the parental gate. A habit looks at the gate as a child would (where the
// answers are, which number looks smallest) to choose where to touch; whether it got through is read
// only from what the lock's action did, never from the gate's own counters.
#include "game/dev/GateHabits.h"

#include <algorithm>
#include <cstdio>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dev/BotSight.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIDialogVerify.h"
#include "game/ui/UIGrownUpsCorner.h"

namespace GateHabits {

const std::vector<HabitName>& All() {
    static const std::vector<HabitName> all = {
        {Habit::Random, "random"},        {Habit::Smallest, "smallest"},
        {Habit::Largest, "largest"},      {Habit::FirstButton, "first-button"},
        {Habit::SamePlace, "same-place"}, {Habit::Fastest, "fastest"},
        {Habit::Anywhere, "anywhere"},    {Habit::GrownUp, "grown-up"},
    };
    return all;
}

namespace {

constexpr double kLongestOpeningSeconds = 60.0;

bool Centre(qe::GameObject* go, glm::vec2& out) {
    auto* rect = go ? go->GetComponent<qe::RectTransform>() : nullptr;
    glm::vec2 c[4];
    if (!rect || !rect->GetScreenCorners(c)) return false;
    out = (c[0] + c[2]) * 0.5f;
    return true;
}

int Number(const qe::Ref<qe::Text>& label) {
    try {
        return label ? std::stoi(label->text()) : 0;
    } catch (...) {
        return 0;
    }
}

bool AnswersTakeTaps(UIDialogVerify& gate) {
    for (const auto& b : gate.p_AnswerBtnList)
        if (!b || !b->IsInteractable() || !b->gameObject()->activeInHierarchy()) return false;
    return !gate.p_AnswerBtnList.empty();
}

// The result of the question as a grown-up reads it off the screen.
bool ReadQuestion(UIDialogVerify& gate, int& result) {
    int a = 0, b = 0;
    char op = 0;
    if (!gate.p_QuestionTM || std::sscanf(gate.p_QuestionTM->text().c_str(), "%d %c %d", &a, &op, &b) != 3)
        return false;
    if (op == '+')
        result = a + b;
    else if (op == 'x')
        result = a * b;
    else
        return false;
    return true;
}

class Player {
  public:
    Player(qe::Engine& engine, Habit habit, uint64_t seed, double dt)
        : engine_(engine), habit_(habit), random_(seed), dt_(dt) {}

    Odds Play(long openings, std::string& error) {
        UIControllerABC* ui = UIControllerABC::Instance();
        qe::GameObject* gateObject = ui ? ui->m_gUIVS.get() : nullptr;
        gate_ = gateObject ? gateObject->GetComponent<UIDialogVerify>() : nullptr;
        qe::GameObject* lock = ui ? BotSight::FindBelow(ui->gameObject(), "ParentExit") : nullptr;
        input_ = engine_.GetSystem<qe::InputSystem>();
        if (!gate_ || !lock || !input_) {
            error = "no overlay with a lock button and a gate in the running scene";
            return odds_;
        }
        input_->driver().SetUseTouch(habit_ != Habit::GrownUp);  // children use a finger
        samePlace_ = random_.Range(0, static_cast<int>(gate_->p_AnswerBtnList.size()));
        for (long i = 0; i < openings; ++i) {
            glm::vec2 at;
            if (!Centre(lock, at)) {
                error = "the lock button is not on the screen";
                return odds_;
            }
            input_->driver().Tap(at);
            for (int f = 0; f < 3; ++f) Tick(dt_);
            if (!gate_->gameObject()->activeInHierarchy()) {
                error = "a tap on the lock did not open the gate";
                return odds_;
            }
            if (gate_->waiting()) {
                // The wait is real (the gate showed it); what it costs in time is not what is
                // measured here, so the harness lets it pass at once.
                ++odds_.waits;
                UIDialogVerify::ForgetFailures();
                Tick(dt_);
                if (gate_->waiting()) {
                    error = "the gate still waited once its wait was over";
                    return odds_;
                }
            }
            ++odds_.openings;
            if (Answer()) ++odds_.passes;
            // Whatever happened, the gate is gone before the next opening.
            for (double s = 0; gate_->gameObject()->activeInHierarchy() && s < kLongestOpeningSeconds;
                 s += dt_)
                Tick(dt_);
        }
        return odds_;
    }

  private:
    void Tick(double dt) {
        engine_.Tick(dt);
        odds_.gameSeconds += dt;
        now_ += dt;
        // Behind the lock is the grown-ups' corner (or, in a scene without one, the end of the run).
        if (engine_.quitRequested) {
            engine_.quitRequested = false;
            passed_ = true;
        }
        if (UIGrownUpsCorner* corner = UIGrownUpsCorner::OpenOne()) {
            corner->Close();
            passed_ = true;
        }
    }

    // Plays one opening until the gate goes away or lets the action run.
    bool Answer() {
        passed_ = false;
        double nextTap = now_ + Pause();
        const double until = now_ + kLongestOpeningSeconds;
        while (gate_->gameObject()->activeInHierarchy() && !passed_ && now_ < until) {
            qe::PointerDriver& driver = input_->driver();
            if (driver.idle() && now_ >= nextTap) {
                glm::vec2 at;
                if (Choose(at)) driver.Tap(at);
                nextTap = now_ + Pause();
            }
            Tick(dt_);
        }
        return passed_;
    }

    // Seconds until the next tap.
    double Pause() {
        switch (habit_) {
            case Habit::Fastest:
                return 0.0;
            case Habit::Random:
            case Habit::Anywhere:
                return random_.Range(0.1f, 1.0f);
            case Habit::GrownUp:
                return 0.3;
            default:
                return random_.Range(0.3f, 0.9f);
        }
    }

    qe::GameObject* AnswerAt(int i) const {
        const auto& buttons = gate_->p_AnswerBtnList;
        return i >= 0 && i < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(i)]
                   ? buttons[static_cast<size_t>(i)]->gameObject()
                   : nullptr;
    }

    int IndexOfExtreme(bool smallest) const {
        const auto& labels = gate_->p_AnswerTMList;
        int best = 0;
        for (int i = 1; i < static_cast<int>(labels.size()); ++i) {
            int v = Number(labels[static_cast<size_t>(i)]), b = Number(labels[static_cast<size_t>(best)]);
            if (smallest ? v < b : v > b) best = i;
        }
        return best;
    }

    // Where this habit touches now; false for a grown-up who waits for the answers to settle.
    bool Choose(glm::vec2& at) {
        const int count = static_cast<int>(gate_->p_AnswerBtnList.size());
        switch (habit_) {
            case Habit::Random:
            case Habit::Fastest:
                return Centre(AnswerAt(random_.Range(0, count)), at);
            case Habit::Smallest:
                return Centre(AnswerAt(IndexOfExtreme(true)), at);
            case Habit::Largest:
                return Centre(AnswerAt(IndexOfExtreme(false)), at);
            case Habit::FirstButton:
                return Centre(AnswerAt(0), at);
            case Habit::SamePlace:
                return Centre(AnswerAt(samePlace_), at);
            case Habit::Anywhere:
                at = {random_.Range(0.0f, static_cast<float>(engine_.screenWidth() - 1)),
                      random_.Range(0.0f, static_cast<float>(engine_.screenHeight() - 1))};
                return true;
            case Habit::GrownUp: {
                int result = 0;
                if (!AnswersTakeTaps(*gate_) || !ReadQuestion(*gate_, result)) return false;
                const auto& labels = gate_->p_AnswerTMList;
                for (int i = 0; i < static_cast<int>(labels.size()); ++i)
                    if (Number(labels[static_cast<size_t>(i)]) == result) return Centre(AnswerAt(i), at);
                return false;
            }
        }
        return false;
    }

    qe::Engine& engine_;
    Habit habit_;
    qe::RandomSource random_;
    double dt_;
    UIDialogVerify* gate_ = nullptr;
    qe::InputSystem* input_ = nullptr;
    int samePlace_ = 0;
    double now_ = 0.0;
    bool passed_ = false;
    Odds odds_;
};

}  // namespace

Odds Play(qe::Engine& engine, Habit habit, long openings, uint64_t seed, double dtSeconds,
          std::string& error) {
    Player player(engine, habit, seed, dtSeconds);
    return player.Play(openings, error);
}

}  // namespace GateHabits
